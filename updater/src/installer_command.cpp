/*
 * Builds the command line that starts a saved installer. An ".exe" gets mode switches, then
 * /UPDATE /ARGS, then the program's own arguments and the extra ones. An ".msi" is run through
 * msiexec with /i, its quoted path, a mode switch, /promptrestart and the extra arguments.
 * AUTOLAUNCHAPP is then set, and LAUNCHAPPARGS carries the program's arguments, each escaped for
 * use inside a quoted property value.
 */
#include "tembra/updater/installer.hpp"

namespace tembra::updater {
namespace {

// Passive falls out of the switch to the return below, which also covers any value outside the
// enumeration.
std::vector<std::string> program_mode_arguments(InstallMode mode) {
    switch (mode) {
        case InstallMode::BasicUi:
            return {};
        case InstallMode::Quiet:
            return {"/S", "/R"};
        case InstallMode::Passive:
            break;
    }
    return {"/P", "/R"};
}

std::string msi_mode_argument(InstallMode mode) {
    switch (mode) {
        case InstallMode::BasicUi:
            return "/qb+";
        case InstallMode::Quiet:
            return "/quiet";
        case InstallMode::Passive:
            break;
    }
    return "/passive";
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// An argument with no blank or quote is returned unchanged. For example, "a b" becomes ""a b"",
// and "--dir=a b" becomes "--dir=""a b""", so only the value is quoted. Each quote inside becomes
// """", and an empty argument becomes """".
std::string escape_launch_argument(std::string_view argument) {
    if (argument.empty())
        return R"("""")";
    if (argument.find_first_of(" \"") == std::string_view::npos)
        return std::string(argument);
    std::string escaped(argument);
    replace_all(escaped, "\"", R"("""")");
    const std::size_t equals = escaped.find('=');
    if (escaped.front() == '-' && equals != std::string::npos)
        return escaped.substr(0, equals + 1) + R"("")" + escaped.substr(equals + 1) + R"("")";
    return R"("")" + escaped + R"("")";
}

InstallerCommand installer_command(const Installer& installer, const InstallerOptions& options) {
    InstallerCommand command;
    auto& args = command.arguments;
    if (installer.kind == InstallerKind::Program) {
        command.program = installer.path;
        args = program_mode_arguments(options.mode);
        args.push_back("/UPDATE");
        args.push_back("/ARGS");
        args.insert(args.end(), options.process_arguments.begin(), options.process_arguments.end());
        args.insert(args.end(), options.extra_arguments.begin(), options.extra_arguments.end());
        return command;
    }

    // Using SYSTEMROOT names the system's own msiexec instead of relying on a search of PATH.
    command.program = options.system_root ? *options.system_root + "\\System32\\msiexec.exe"
                                          : std::string("msiexec.exe");
    // The path is wrapped in quotes so that a temporary folder with blanks stays one argument.
    args = {"/i", '"' + installer.path.string() + '"', msi_mode_argument(options.mode),
            "/promptrestart"};
    args.insert(args.end(), options.extra_arguments.begin(), options.extra_arguments.end());
    args.push_back("AUTOLAUNCHAPP=True");
    std::string launch_args = "LAUNCHAPPARGS=\"";
    for (std::size_t i = 0; i < options.process_arguments.size(); ++i) {
        if (i > 0)
            launch_args += ' ';
        launch_args += escape_launch_argument(options.process_arguments[i]);
    }
    launch_args += '"';
    args.push_back(std::move(launch_args));
    return command;
}

}  // namespace tembra::updater
