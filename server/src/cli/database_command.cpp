/*
 * Shared front end for commands on an existing data folder: it checks usage (exit 2), opens the
 * folder and database (exit 1 on failure), migrates the schema, then hands over to the command's
 * body.
 */
#include "server/src/cli/database_command.h"

#include <sys/stat.h>

#include <iostream>

#include "server/src/db/migrations.h"

namespace tolvane::server::cli {

int with_database(const char* command, const char* usage, const Arguments& args, std::size_t words,
                  const std::function<int(db::Connection&, const DataDirContents&)>& body) {
    const auto dir = args.option("data");
    if (!dir || args.words.size() != words) {
        std::cerr << "usage: tolvane-server " << command << usage << " --data DIR\n";
        return 2;
    }
    ::umask(077);
    // Opened only after umask(077), so any file created from here on is owner-only.
    auto contents = data_dir::open(*dir);
    if (!contents.ok()) {
        std::cerr << "tolvane-server " << command << ": " << contents.error() << "\n";
        return 1;
    }
    try {
        db::Connection c(data_dir::database_file(*dir));
        db::migrate(c);
        return body(c, contents.value());
    } catch (const db::SqlError& e) {
        std::cerr << "tolvane-server " << command << ": database: " << e.message << "\n";
        return 1;
    }
}

}  // namespace tolvane::server::cli
