#pragma once

#include <cstddef>
#include <functional>

#include "server/src/app/data_dir.h"
#include "server/src/cli/arguments.h"
#include "server/src/db/connection.h"

namespace tolvane::server::cli {

/// Opens the database of an initialised data folder (beside a running service, if any),
/// brings its schema up to date and runs `body` on it. Checks that the command got `words`
/// positional words (`usage` names them, e.g. " EMAIL"); reports failures on stderr and
/// returns the exit code.
int with_database(const char* command, const char* usage, const Arguments& args, std::size_t words,
                  const std::function<int(db::Connection&, const DataDirContents&)>& body);

}  // namespace tolvane::server::cli
