/*
 * Account administration subcommands that open the data folder's database through with_database
 * and act on one account or list them all. with_user adds a lookup step: it finds the account
 * named by the single EMAIL word and passes the record to a body that returns the exit code. That
 * makes confirm, grant-admin and revoke-admin differ only in their bodies. list-users takes no
 * word and prints one tab-separated row per account.
 */
#include <functional>
#include <iostream>

#include "server/src/auth/user_store.h"
#include "server/src/cli/commands.h"
#include "server/src/cli/database_command.h"
#include "server/src/util/time_text.h"

namespace tolvane::server::cli {

namespace {

int with_user(const char* command, const Arguments& args,
              const std::function<int(db::Connection&, const auth::UserRecord&)>& body) {
    return with_database(command, " EMAIL", args, 1, [&](db::Connection& c, const DataDirContents&) {
        // The typed address is normalised before the lookup, but the failure message below echoes
        // it as typed.
        const auto user = auth::users::find_by_email(c, auth::users::normalise_email(args.words[0]));
        if (!user) {
            std::cerr << "tolvane-server " << command << ": no account for " << args.words[0] << "\n";
            return 1;
        }
        return body(c, *user);
    });
}

}  // namespace

int confirm(const Arguments& args) {
    return with_user("confirm", args, [](db::Connection& c, const auth::UserRecord& user) {
        auth::users::confirm(c, user.email, now_micros());
        std::cout << "confirmed " << user.email << "\n";
        return 0;
    });
}

int grant_admin(const Arguments& args) {
    return with_user("grant-admin", args, [](db::Connection& c, const auth::UserRecord& user) {
        // Exits 0 whether or not the role was newly added, so repeating the command is harmless;
        // grant_role's result only picks the message.
        const bool added = auth::users::grant_role(c, user.id, auth::users::kAdminRole, now_micros());
        std::cout << user.email << (added ? " is now an administrator\n" : " was already an administrator\n");
        return 0;
    });
}

int revoke_admin(const Arguments& args) {
    return with_user("revoke-admin", args, [](db::Connection& c, const auth::UserRecord& user) {
        const bool removed = auth::users::revoke_role(c, user.id, auth::users::kAdminRole);
        std::cout << user.email << (removed ? " is no longer an administrator\n" : " was not an administrator\n");
        return 0;
    });
}

int list_users(const Arguments& args) {
    return with_database("list-users", "", args, 0, [](db::Connection& c, const DataDirContents&) {
        std::cout << "id\temail\tconfirmed\troles\tcreated_at\n";
        for (const auto& user : auth::users::list(c)) {
            std::string roles;
            // Roles are joined with commas, e.g. admin and x give "admin,x"; an account with none
            // shows "-" in its column.
            for (const auto& role : auth::users::roles(c, user.id)) roles += (roles.empty() ? "" : ",") + role;
            std::cout << user.id << "\t" << user.email << "\t" << (user.email_confirmed_at ? "yes" : "no")
                      << "\t" << (roles.empty() ? "-" : roles) << "\t" << auth_timestamp(user.created_at)
                      << "\n";
        }
        return 0;
    });
}

}  // namespace tolvane::server::cli
