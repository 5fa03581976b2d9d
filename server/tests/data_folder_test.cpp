/*
 * Runs the server's command-line entry points against temporary folders and checks what they leave
 * on disk and what they print. init must create an owner-only folder, write two 64-character
 * secret files, and print a service URL and two signed keys without ever printing the secret; the
 * keys are checked by verifying them with the secret read back from disk. A second init is
 * refused, while init --if-missing and env reprint only the public settings. serve must refuse
 * missing, loosely permitted or busy folders, and the operator commands grant, list and revoke the
 * admin role by email.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "server/src/auth/jwt.h"
#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

// Returns only the permission bits of a path. The stat result is not checked; because st starts
// zeroed, a path that cannot be read gives 0, which fails every mode expectation below.
mode_t mode_of(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // The 0777 mask drops the file-type bits, so a directory created as owner-only compares equal
    // to 0700 rather than to its full st_mode.
    return st.st_mode & 0777;
}

// Reads the whole file as raw bytes with no newline handling, so the size checks below count every
// byte; a missing file reads as an empty string.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

TEST(DataFolder, InitCreatesAnOwnerOnlyFolderAndPrintsTheKeys) {
    TempDir temp;
    const auto dir = temp.path() / "svc";
    const auto init = run_command({"init", "--data", dir.string(), "--port", "54999"});
    ASSERT_EQ(init.exit_code, 0) << init.err;
    EXPECT_EQ(line_value(init.out, "SERVICE_URL"), "http://127.0.0.1:54999");
    EXPECT_EQ(mode_of(dir), 0700U);
    // Checks every entry directly inside the folder, whatever its name, so any file init adds
    // later must also be 0600.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(mode_of(entry.path()), 0600U) << entry.path();
    }
    const auto secret = read(dir / "jwt_secret");
    EXPECT_EQ(secret.size(), 64U);
    EXPECT_EQ(read(dir / "key_encryption_key").size(), 64U);
    // The secret must appear on disk but nowhere in the printed output.
    EXPECT_EQ(init.out.find(secret), std::string::npos);

    const auto anon = auth::Jwt(secret).verify(line_value(init.out, "ANON_KEY"));
    ASSERT_TRUE(std::holds_alternative<nlohmann::json>(anon));
    const auto claims = std::get<nlohmann::json>(anon);
    EXPECT_EQ(claims["role"], "anon");
    EXPECT_EQ(claims["iss"], "supabase");
    EXPECT_EQ(claims["ref"], "127");
    // The lifetime must exceed 9 × 365 × 24 × 3600 = 283,824,000 seconds; the 9L keeps the product
    // in long arithmetic.
    EXPECT_GT(claims["exp"].get<long>() - claims["iat"].get<long>(), 9L * 365 * 24 * 3600);
    const auto service = std::get<nlohmann::json>(auth::Jwt(secret).verify(line_value(init.out, "SERVICE_ROLE_KEY")));
    EXPECT_EQ(service["role"], "service_role");
}

TEST(DataFolder, SecondInitIsRefusedButIfMissingAndEnvRepeatTheSettings) {
    TempDir temp;
    const auto dir = (temp.path() / "svc").string();
    const auto first = run_command({"init", "--data", dir});
    ASSERT_EQ(first.exit_code, 0);
    const auto again = run_command({"init", "--data", dir});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_NE(again.err.find("already initialised"), std::string::npos);
    // Both commands are expected to reproduce the first run's ANON_KEY and SERVICE_URL lines
    // exactly, and neither may print the service-role key again.
    for (const auto& args : {std::vector<std::string>{"init", "--data", dir, "--if-missing"},
                             std::vector<std::string>{"env", "--data", dir}}) {
        const auto repeat = run_command(args);
        EXPECT_EQ(repeat.exit_code, 0);
        EXPECT_EQ(line_value(repeat.out, "ANON_KEY"), line_value(first.out, "ANON_KEY"));
        EXPECT_EQ(line_value(repeat.out, "SERVICE_URL"), line_value(first.out, "SERVICE_URL"));
        EXPECT_EQ(repeat.out.find("SERVICE_ROLE_KEY"), std::string::npos);
    }
}

TEST(DataFolder, ServeRefusesUnsafeOrBusyFolders) {
    LocalService running;
    TempDir temp;
    const auto loose_dir = temp.path() / "loose-dir";
    const auto loose_file = temp.path() / "loose-file";
    // Both folders start owner-only from init; then one is loosened at the folder level and the
    // other only on its jwt_secret file, so the check must inspect the files as well as the
    // folder.
    for (const auto& d : {loose_dir, loose_file}) ASSERT_EQ(run_command({"init", "--data", d.string()}).exit_code, 0);
    ::chmod(loose_dir.c_str(), 0755);
    ::chmod((loose_file / "jwt_secret").c_str(), 0644);

    // Each folder is paired with a piece of the error text serve must print; the running service's
    // own folder supplies the busy case.
    const std::vector<std::pair<std::filesystem::path, std::string>> cases{
        {temp.path() / "missing", "tolvane-server init"},
        {loose_dir, "loose permissions (0755)"},
        {loose_file, "loose permissions (0644)"},
        {running.data(), "in use by another tolvane-server"},
    };
    for (const auto& [dir, message] : cases) {
        const auto serve = run_command({"serve", "--data", dir.string(), "--port", "0"});
        EXPECT_EQ(serve.exit_code, 1) << dir;
        EXPECT_NE(serve.err.find(message), std::string::npos) << serve.err;
    }
}

TEST(OperatorCommands, GrantRevokeAndListAdministrators) {
    LocalService service;
    const auto alice = service.sign_up("alice@example.com");
    // True when exactly one admin row for the account is visible through the REST API, using the
    // account's own token.
    auto is_admin = [&] {
        return service.get("/rest/v1/user_roles?select=role&user_id=eq." + alice.id + "&role=eq.admin",
                           service.as(alice)).json().size() == 1;
    };
    EXPECT_FALSE(is_admin());
    // The address is given in mixed case, so the lookup is expected to ignore case when matching
    // the account's email.
    EXPECT_EQ(service.command({"grant-admin", "Alice@Example.com"}).exit_code, 0);
    EXPECT_TRUE(is_admin());
    EXPECT_EQ(service.command({"grant-admin", "alice@example.com"}).exit_code, 0);  // no second row
    const auto list = service.command({"list-users"});
    // Expects one tab-separated line for the account: id, email, a yes column, and the admin role.
    EXPECT_NE(list.out.find(alice.id + "\talice@example.com\tyes\tadmin"), std::string::npos) << list.out;
    EXPECT_EQ(service.command({"revoke-admin", "alice@example.com"}).exit_code, 0);
    EXPECT_FALSE(is_admin());

    // An email with no account fails with exit code 1 instead of creating a role row.
    const auto unknown = service.command({"grant-admin", "nobody@example.com"});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_NE(unknown.err.find("no account"), std::string::npos);
}

}  // namespace
}  // namespace tolvane::server::testing
