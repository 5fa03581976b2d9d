#pragma once

// Owning pointers for GLib objects, so that no code outside this header unrefs by hand.

#include <glib-object.h>

#include <memory>

namespace tolvane::platform {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};

template <typename T>
using g_object_ptr = std::unique_ptr<T, GObjectUnref>;
using g_error_ptr = std::unique_ptr<GError, GErrorFree>;
using g_str_ptr = std::unique_ptr<char, GFreeDeleter>;

}  // namespace tolvane::platform
