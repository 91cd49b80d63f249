/*
 * Turns the argument list into either filled options or a text and exit code for the caller to act
 * on. The checks run in a fixed order and the first that applies returns: parse errors, help,
 * version, stray arguments, then the values of the data folder and the service address. Nothing
 * here prints, exits or needs an application object, so it can run before one exists.
 */
#include "app/options.h"

#include <QCommandLineParser>
#include <QUrl>
#include <tonikey/buildconfig.h>

namespace tonikey::app {

ParsedOptions parseOptions(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(build::description));
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version({"v", "version"}, "Show the version and exit.");
    const QCommandLineOption dataDir(
        "data-dir",
        "Keep all stored data (settings, progress, exam) in DIR instead of the user's app data "
        "folder. Separate folders are separate learner profiles.",
        "DIR");
    const QCommandLineOption exitAfterFirstFrame(
        "exit-after-first-frame", "Quit as soon as the window has shown its first frame (used to "
                                  "measure start-up time).");
    const QCommandLineOption serviceUrl(
        "service-url",
        "Talk to the online service at URL (ending in /api) instead of the built-in address, "
        "for example http://127.0.0.1:8080/api for a local tonikey-service.",
        "URL");
    parser.addOptions({help, version, dataDir, exitAfterFirstFrame, serviceUrl});

    ParsedOptions result;
    // parse() only reports failure, where process() would print and exit by itself. It comes
    // before the help check, so --help beside an unknown option still gives code 2.
    if (!parser.parse(arguments)) {
        result.output = parser.errorText() + QStringLiteral("\nSee tonikey --help.\n");
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(help)) {
        // Without a QCoreApplication yet, the parser cannot know the program's name.
        result.output = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                  QStringLiteral("tonikey"));
        return result;
    }
    if (parser.isSet(version)) {
        result.output = QStringLiteral("%1 %2\n").arg(build::productName, build::version);
        return result;
    }
    // Checked after help and version, so "--help extra" still shows the help with code 0.
    if (!parser.positionalArguments().isEmpty()) {
        result.output = QStringLiteral("unexpected argument: %1\nSee tonikey --help.\n")
                            .arg(parser.positionalArguments().first());
        result.exitCode = 2;
        return result;
    }
    Options options;
    options.dataDir = parser.value(dataDir);
    // An empty value would quietly mean the default folder, another learner's profile.
    if (parser.isSet(dataDir) && options.dataDir.trimmed().isEmpty()) {
        result.output = QStringLiteral("--data-dir needs a folder, not an empty value\n"
                                       "See tonikey --help.\n");
        result.exitCode = 2;
        return result;
    }
    options.exitAfterFirstFrame = parser.isSet(exitAfterFirstFrame);
    options.serviceUrl = parser.value(serviceUrl);
    if (!options.serviceUrl.isEmpty()) {
        const QUrl url(options.serviceUrl, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http") ||
            url.host().isEmpty()) {
            result.output = QStringLiteral("--service-url needs an http or https address\n");
            result.exitCode = 2;
            return result;
        }
    }
    // Set only once the checks have passed; the earlier returns leave it empty.
    result.options = options;
    return result;
}

} // namespace tonikey::app
