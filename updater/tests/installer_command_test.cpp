/*
 * Tests installer_command, which turns a saved installer and its options (mode, process arguments,
 * extra installer arguments, optional system root) into a program and an argument list. It also
 * tests escape_launch_argument, the quoting used for the Windows Installer's launch arguments.
 */
#include <gtest/gtest.h>

#include "tembra/updater/installer.hpp"

namespace tembra::updater {
namespace {

using Arguments = std::vector<std::string>;

TEST(InstallerCommand, InstallerProgramTakesModeUpdateAndTheProcessArguments) {
    struct Case {
        InstallMode mode;
        Arguments extra;
        Arguments expected;
    };
    // For a program installer, Passive adds /P /R, Quiet adds /S /R and BasicUi adds neither. Then
    // come /UPDATE, /ARGS and the process arguments unchanged, with the extra arguments last.
    const Case cases[] = {
        {InstallMode::Passive, {}, {"/P", "/R", "/UPDATE", "/ARGS", "--flag", "a b"}},
        {InstallMode::Quiet, {}, {"/S", "/R", "/UPDATE", "/ARGS", "--flag", "a b"}},
        {InstallMode::BasicUi, {"/D=x"}, {"/UPDATE", "/ARGS", "--flag", "a b", "/D=x"}},
    };
    const Installer installer{InstallerKind::Program, "/tmp/u/Tembra-0.5.0-installer.exe"};
    for (const Case& c : cases) {
        const auto command =
            installer_command(installer, {c.mode, {"--flag", "a b"}, c.extra, std::nullopt});
        EXPECT_EQ(command.program, installer.path);
        EXPECT_EQ(command.arguments, c.expected);
    }
}

TEST(InstallerCommand, WindowsInstallerRunsMsiexecWithTheQuotedPackage) {
    struct Case {
        InstallMode mode;
        std::optional<std::string> system_root;
        Arguments process;
        std::string program;
        Arguments expected;
    };
    // The package path is passed as a single argument wrapped in double quotes, blanks included.
    const std::string package = R"("/tmp/with blanks/Tembra-0.5.0-installer.msi")";
    // The modes map to /passive, /quiet and /qb+. LAUNCHAPPARGS holds the escaped process
    // arguments joined by blanks inside one pair of quotes: {"x y", ""} becomes ""x y"" followed
    // by """", and no arguments give an empty pair of quotes.
    const Case cases[] = {
        {InstallMode::Passive,
         std::nullopt,
         {},
         "msiexec.exe",
         {"/i", package, "/passive", "/promptrestart", "AUTOLAUNCHAPP=True",
          R"(LAUNCHAPPARGS="")"}},
        {InstallMode::Quiet,
         std::string(R"(C:\Windows)"),
         {"--a", "b"},
         R"(C:\Windows\System32\msiexec.exe)",
         {"/i", package, "/quiet", "/promptrestart", "AUTOLAUNCHAPP=True",
          R"(LAUNCHAPPARGS="--a b")"}},
        {InstallMode::BasicUi,
         std::nullopt,
         {"x y", ""},
         "msiexec.exe",
         {"/i", package, "/qb+", "/promptrestart", "AUTOLAUNCHAPP=True",
          R"(LAUNCHAPPARGS="""x y"" """"")"}},
    };
    const Installer installer{InstallerKind::WindowsInstaller,
                              "/tmp/with blanks/Tembra-0.5.0-installer.msi"};
    for (const Case& c : cases) {
        const auto command = installer_command(installer, {c.mode, c.process, {}, c.system_root});
        EXPECT_EQ(command.program, c.program);
        EXPECT_EQ(command.arguments, c.expected);
    }
}

TEST(InstallerCommand, ExtraArgumentsComeBeforeTheLaunchProperties) {
    // Extra arguments go between /promptrestart and AUTOLAUNCHAPP.
    const auto command = installer_command({InstallerKind::WindowsInstaller, "/t/p.msi"},
                                           {InstallMode::Passive, {}, {"REBOOT=R"}, std::nullopt});
    EXPECT_EQ(command.arguments,
              (Arguments{"/i", "\"/t/p.msi\"", "/passive", "/promptrestart", "REBOOT=R",
                         "AUTOLAUNCHAPP=True", R"(LAUNCHAPPARGS="")"}));
}

TEST(InstallerCommand, EscapesLaunchArguments) {
    // An argument without blanks or quotes is unchanged. Otherwise it is wrapped in doubled
    // quotes, with each inner quote written as four quotes. For a "--name=value" argument only the
    // part after the first "=" is wrapped, while "-k two" is wrapped whole. The empty argument
    // becomes four quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"", R"("""")"},
        {"plain", "plain"},
        {"--key=value", "--key=value"},
        {"two words", R"(""two words"")"},
        {"--key=two words", R"(--key=""two words"")"},
        {"--key=a=b c", R"(--key=""a=b c"")"},
        {"-k two", R"(""-k two"")"},
        {R"(say "hi")", R"(""say """"hi"""""")"},
        {R"(--q="x")", R"(--q=""""""x"""""")"},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(escape_launch_argument(argument), expected) << argument;
}

}  // namespace
}  // namespace tembra::updater
