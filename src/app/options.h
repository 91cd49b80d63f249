#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tonikey::app {

struct Options {
    QString dataDir; // empty: the platform's app data folder
    bool exitAfterFirstFrame = false;
    QString serviceUrl; // empty: the build setting (or TONIKEY_SERVICE_URL)
};

struct ParsedOptions {
    std::optional<Options> options; // none: exit with `exitCode` after printing `output`
    QString output;
    int exitCode = 0;
};

// Parses the command line (arguments[0] is the program). --help and --version produce their text
// and exit code 0; an unknown option, a missing or empty value produces an error text and exit
// code 2.
ParsedOptions parseOptions(const QStringList &arguments);

} // namespace tonikey::app
