#pragma once

#include "server/src/cli/arguments.h"

// The subcommands of tolvane-server. Each returns the process exit code and reports its own
// failures on stderr.
namespace tolvane::server::cli {

int init(const Arguments& args);
int env(const Arguments& args);
int serve(const Arguments& args);
int confirm(const Arguments& args);
int grant_admin(const Arguments& args);
int revoke_admin(const Arguments& args);
int list_users(const Arguments& args);
int fund(const Arguments& args);
int audit(const Arguments& args);

}  // namespace tolvane::server::cli
