// Process entry: builds the application context on a worker thread with a large stack,
// then runs the shell on the main thread until the window closes.

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "shell/app_context.h"
#include "shell/shell.h"

namespace {

// The stack size for the thread that builds the application context, 8 MiB.
constexpr std::size_t kStartupStack = 8 * 1024 * 1024;
constexpr int kFatalExit = 101;

struct ContextTask {
    std::optional<tolvane::AppContext> context;
};

// Any exception leaves the context empty, and main checks that only after the join.
void* build_context(void* argument) {
    auto* task = static_cast<ContextTask*>(argument);
    pthread_setname_np(pthread_self(), "app-context");
    try {
        task->context.emplace(tolvane::build_app_context());
    } catch (const std::exception&) {
        task->context.reset();
    }
    return nullptr;
}

// _Exit skips destructors and atexit handlers, so stderr is flushed by hand first to keep the
// message.
[[noreturn]] void fatal(const char* what, const char* reason) {
    std::fprintf(stderr, "fatal: %s%s%s\n", what, reason ? ": " : "", reason ? reason : "");
    std::fflush(stderr);
    std::_Exit(kFatalExit);
}

}  // namespace

int main() {
    ContextTask task;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t thread{};
    int error = pthread_attr_setstacksize(&attributes, kStartupStack);
    // The thread is created only if setting the stack size succeeded. The attributes are destroyed
    // on either path.
    if (error == 0) error = pthread_create(&thread, &attributes, build_context, &task);
    pthread_attr_destroy(&attributes);
    if (error != 0) fatal("unable to create thread with 8MiB stack", std::strerror(error));
    // The join must come before task is read, since the worker writes task.context.
    pthread_join(thread, nullptr);

    if (!task.context) {
        std::fputs("the generated application context failed during its creation\n", stderr);
        std::fflush(stderr);
        std::_Exit(kFatalExit);
    }

    // The shell runs on the main thread, using the context the worker built.
    const tolvane::Status run = tolvane::run_shell(*task.context);
    if (!run.ok()) fatal("failed to run the application", run.error().c_str());
    return 0;
}
