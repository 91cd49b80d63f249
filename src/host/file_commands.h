#pragma once

// The three things the interface may ask of the desktop: save a file it made into the user's
// Downloads folder, show such a file in the file manager, and open an https link. Each answers a
// value or a short English error text; callers show the text after their own Portuguese notice.

#include <QByteArray>
#include <QString>

namespace tonikey::host {

struct CommandResult {
    QString value;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

namespace command_errors {
inline constexpr char missingFileName[] = "missing file name";
inline constexpr char badFileName[] = "bad file name";
inline constexpr char unknownPath[] = "unknown path";
inline constexpr char notSavedByApp[] = "only files saved by the app can be shown";
inline constexpr char onlyHttps[] = "only https links";
} // namespace command_errors

// Longest file name accepted, in UTF-8 bytes: leaves room for " (n)" under the usual 255-byte
// limit of file systems.
inline constexpr int maxFileNameBytes = 240;

// Writes `bytes` as a new file in the Downloads folder and answers its full path. The name is
// the last component of `fileName`; a name already taken gets " (2)", " (3)", ... before its
// extension. Nothing existing is ever overwritten, and a reader never sees a partly written file.
CommandResult saveDownload(const QString &fileName, const QByteArray &bytes);

// Shows a file saved by saveDownload during this run in the desktop's file manager.
CommandResult revealPath(const QString &path);

// Opens an https link in the default browser.
CommandResult openUrl(const QString &url);

// --- The rules the commands are made of, each usable alone. ---

// The user's home folder: HOME when set and not empty, else the user database's entry; empty
// when neither gives one.
QString homeFolder();

// The Downloads folder for `home`: the XDG user directory for downloads (user-dirs.dirs under
// XDG_CONFIG_HOME, or ~/.config), else "Downloads" in the home folder. Answers "unknown path"
// when there is no home folder.
CommandResult downloadsFolder();

// The file-name part of a requested name: the last ordinary component (a trailing separator or
// "." component ignored, folders dropped), checked for the name rules.
CommandResult fileNamePart(const QString &requested);

// "{stem} ({n}){extension}", splitting at the last "." (a name without one has no extension).
QString numberedName(const QString &name, int n);

// True for a well-formed link that starts with exactly "https://" and names a host.
bool isHttpsLink(const QString &url);

// The name cleaning done before saving: accents dropped to their base letters, everything but
// ASCII letters, digits, ".", "_", "-" and spaces removed, runs of white space collapsed, ends
// trimmed.
QString cleanFileName(const QString &name);

// --- The desktop side (file_commands_desktop.cpp). ---

// Asks the file manager to select `path` (org.freedesktop.FileManager1 ShowItems), falling back
// to opening the folder that holds it. Answers an error text, empty when the request went out.
QString showInFileManager(const QString &path);

// Hands `url` to the desktop's default handler. Answers an error text, empty on success.
QString openOnDesktop(const QString &url);

} // namespace tonikey::host
