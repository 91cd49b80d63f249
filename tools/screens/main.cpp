// Renders the interface offscreen to a PNG. It draws through the same OpenGL path as the app, so
// run it under Xvfb with Mesa:
//   xvfb-run -a -s "-screen 0 1920x1200x24" tonikey-screens --route '{"screen":"galeria"}'
//       --size 1440x1000 --out galeria.png
#include "app/runtime.h"
#include "audio/engine/iambic_keyer.h"
#include "fixtures/profiles.h"
#include "state/key_value_storage.h"
#include "state/sqlite_storage.h"
#include "ui/keyed/keying_services.h"
#include "ui/keyed/spacing_model.h"
#include "ui/update/update_state.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSize>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <memory>
#include <optional>
#include <tonikey/buildconfig.h>

// Seeds an in-memory store with a learner profile and a route, loads the real interface on it and
// saves one grabbed frame as a PNG. The command line is checked before an application object
// exists; the environment, update state and records must then be ready before the window loads.
// From the first swapped frame on, timers drive the rest: the optional keyed sample, the optional
// method calls, a settling wait, the grab and the quit. Refused input and a failed load exit with
// 2, a picture that could not be grabbed or saved with 1.
Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

// Screens only this tool shows.
const QString galleryScreen = QStringLiteral("galeria");

int fail(const QString &message) {
    std::fprintf(stderr, "tonikey-screens: %s\n", qPrintable(message));
    return 2;
}

// Three to five digits a side, anchored at both ends: "1440x1000" passes, "99x1000" and
// "1440x1000px" do not. Five digits also keep toInt within range.
std::optional<QSize> parseSize(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{3,5})x(\\d{3,5})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

// "Type.method", "Type.method:number" or "Type.method:'text'": calls the method of the first
// object of that class in the window, converting the number to the parameter's type (an enum
// takes its value). How a screen is shown in a state its records alone do not open in (a phase,
// an open menu, a text typed).
bool invoke(QQuickWindow *window, const QString &call) {
    // Splits at the first dot, so later dots stay in the argument. A dot at position 0 would leave
    // no class name and is refused.
    const qsizetype dot = call.indexOf(u'.');
    if (dot <= 0)
        return false;
    const QString type = call.left(dot);
    QString method = call.mid(dot + 1);
    // Stays empty for a call without an argument, and that later selects methods with no
    // parameter. "Type.method:3" leaves the number 3 here and "method" as the name.
    std::optional<QVariant> argument;
    // The first colon ends the method name, so quoted text may hold colons of its own.
    if (const qsizetype colon = method.indexOf(u':'); colon > 0) {
        const QString given = method.mid(colon + 1);
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one. Two quotes with nothing between them give an empty text.
        if (given.size() >= 2 && given.startsWith(u'\'') && given.endsWith(u'\'')) {
            argument = given.mid(1, given.size() - 2);
        } else {
            // Unquoted input must be a whole number: "2.5" or a bare word ends the call with
            // false.
            bool ok = false;
            argument = given.toInt(&ok);
            if (!ok)
                return false;
        }
        method = method.left(colon);
    }
    // Searches the QObject tree at every depth, which is separate from the visual tree; an item
    // with just a visual parent would not be found.
    for (QObject *object : window->findChildren<QObject *>()) {
        const QString className = QString::fromLatin1(object->metaObject()->className());
        // "SpacingModel" matches "tonikey::ui::SpacingModel". The "::" in the comparison keeps a
        // mere tail such as "Model" from matching.
        if (className != type && !className.endsWith(QStringLiteral("::") + type))
            continue;
        const QMetaObject *meta = object->metaObject();
        // Counting from 0 includes inherited methods, signals and slots. Overloads are told apart
        // by having no parameter or one, and the first that fits is used. An object without a
        // fitting method is passed over and the search goes on.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (QString::fromLatin1(m.name()) != method || m.parameterCount() != (argument ? 1 : 0))
                continue;
            // A direct call runs to its end here, so its effect is in place before the next
            // --invoke is handled.
            if (!argument)
                return m.invoke(object, Qt::DirectConnection);
            QVariant value = *argument;
            const QMetaType parameter = m.parameterMetaType(0);
            // An enum parameter takes the stored integer as it is. Other types are converted, so 3
            // becomes 3.0 for a double, and a value that cannot be converted ends the call.
            if (!(parameter.flags() & QMetaType::IsEnumeration) && !value.convert(parameter))
                return false;
            // The type name and the data pointer must describe the same type, which the conversion
            // above arranged. The pointer leads into the local variant, so this call cannot be
            // made a queued one.
            return m.invoke(object, Qt::DirectConnection,
                            QGenericArgument(parameter.name(), value.constData()));
        }
    }
    return false;
}

// A learner's spacing as the keyer reports it: dots as characters with these silences after them
// (letter gaps a little short, word gaps near the standard), for every spacing panel shown.
void keySpacingSample(QQuickWindow *window) {
    // Without provided services the sample falls back to 15 words per minute.
    const auto *services = tonikey::ui::KeyingServices::provided();
    const double wpm = services ? services->settings().keyerWpm : 15;
    // One dot length in samples at 48 kHz; every time in this function is counted in samples.
    const double unit = double(tonikey::audio::IambicKeyer::unitSamplesFor(wpm, 48000));
    // Silences in dot lengths: eleven letter gaps from 2.1 to 3.1 against the standard 3, and
    // three word gaps, 6.1, 7.4 and 5.6, against the standard 7. Any new value must stay above 2,
    // and a word gap above 5, or the next dot would be stamped before the report that precedes it.
    const double gaps[] = {2.4, 2.6, 2.2, 6.1, 2.5, 2.3, 7.4, 2.8, 2.1, 2.6, 5.6, 2.4, 2.5, 3.1};
    using tonikey::audio::KeyerEvent;
    auto message = [](KeyerEvent::Kind kind, double at) {
        auto m = tonikey::audio::OutMessage::at(tonikey::audio::OutMessage::Type::Keyer,
                                                std::uint64_t(at));
        m.event = {kind, '.', std::uint64_t(at)};
        return m;
    };
    for (auto *model : window->findChildren<tonikey::ui::SpacingModel *>()) {
        // Each model gets the same run, starting one second into the sample clock.
        double at = 48000;
        for (const double gap : gaps) {
            model->handle(message(KeyerEvent::Kind::Element, at));
            // Moves past the dot itself, so what follows is measured from its end.
            at += unit;
            model->handle(message(KeyerEvent::Kind::Char, at + 2 * unit));
            // Five lies between the letter and word standards. With a gap of 6.1, a dot starting
            // at 0 gives a character report at 3 units, a word report at 6 and the next dot at
            // 7.1. With 2.4 there is no word report and the next dot comes at 3.4.
            if (gap >= 5)
                model->handle(message(KeyerEvent::Kind::Word, at + 5 * unit));
            at += gap * unit;
        }
        // A last dot closes the final gap of 3.1, which would otherwise have no end.
        model->handle(message(KeyerEvent::Kind::Element, at));
    }
}

std::optional<QJsonObject> parseRoute(const QString &text) {
    // Malformed JSON gives a null document, which is no object, so it is refused by the same test
    // as an array. Keys besides "screen" are kept in the returned route.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject() || !doc.object().value(QStringLiteral("screen")).isString())
        return std::nullopt;
    return doc.object();
}

} // namespace

int main(int argc, char *argv[]) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a Tonikey screen to a PNG file."));
    parser.addHelpOption();
    const QCommandLineOption profileOpt(QStringLiteral("profile"),
                                        QStringLiteral("Learner profile."), QStringLiteral("NAME"),
                                        QStringLiteral("new"));
    const QCommandLineOption routeOpt(QStringLiteral("route"), QStringLiteral("Route as JSON."),
                                      QStringLiteral("JSON"),
                                      QStringLiteral("{\"screen\":\"trilha\"}"));
    const QCommandLineOption sizeOpt(QStringLiteral("size"), QStringLiteral("Window size."),
                                     QStringLiteral("WxH"), QStringLiteral("1440x1000"));
    const QCommandLineOption outOpt(QStringLiteral("out"), QStringLiteral("PNG file to write."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption settleOpt(QStringLiteral("settle"),
                                       QStringLiteral("Milliseconds to let animations finish."),
                                       QStringLiteral("MS"), QStringLiteral("1500"));
    const QCommandLineOption listOpt(QStringLiteral("list-profiles"),
                                     QStringLiteral("List the profiles."));
    const QCommandLineOption exportOpt(
        QStringLiteral("export-profile"),
        QStringLiteral("Write the profile's records into DIR/storage.sqlite3 (a data folder for "
                       "tonikey --data-dir) and exit."),
        QStringLiteral("DIR"));
    const QCommandLineOption updateOpt(
        QStringLiteral("update"),
        QStringLiteral("Update situation to show: idle, checking, available, current, downloading, "
                       "installing or error (version 0.8.0 offered, 42 % downloaded)."),
        QStringLiteral("STATUS"));
    const QCommandLineOption invokeOpt(
        QStringLiteral("invoke"),
        QStringLiteral("Before the picture, call a view model's method, as Type.method or "
                       "Type.method:number (repeatable, in order)."),
        QStringLiteral("CALL"));
    parser.addOptions({profileOpt, routeOpt, sizeOpt, outOpt, settleOpt, listOpt, exportOpt});
    const QCommandLineOption surveyOpt(QStringLiteral("survey"),
                                       QStringLiteral("Open the monthly survey over the screen."));
    parser.addOption(updateOpt);
    parser.addOption(invokeOpt);
    const QCommandLineOption adminOpt(
        QStringLiteral("admin"), QStringLiteral("Run as the administrator, signed in with the key "
                                                "in TONIKEY_ADMIN_KEY when it is set."));
    parser.addOption(surveyOpt);
    parser.addOption(adminOpt);
    const QCommandLineOption spacingOpt(
        QStringLiteral("spacing-sample"),
        QStringLiteral("Before the picture, give every spacing panel a keyed sample."));
    parser.addOption(spacingOpt);
    // Parsed before the application exists: listing and exporting need no display.
    QStringList arguments;
    // The program name at index 0 is kept, because parse() expects it there and skips it.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // parse(), unlike process(), does not act on --help, so it is answered by hand.
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }

    const QStringList profiles = tonikey::fixtures::profileNames();
    if (parser.isSet(listOpt)) {
        for (const QString &p : profiles)
            std::printf("%s\n", qPrintable(p));
        return 0;
    }
    const QString profile = parser.value(profileOpt);
    if (!profiles.contains(profile))
        return fail(QStringLiteral("unknown profile \"%1\" (known: %2)")
                        .arg(profile, profiles.join(u", ")));
    // Leaves before --route, --size and --out are looked at, so an export needs none of them.
    if (parser.isSet(exportOpt)) {
        QString error;
        const auto storage = tonikey::state::SqliteStorage::open(
            parser.value(exportOpt) + QStringLiteral("/storage.sqlite3"), &error);
        if (!storage)
            return fail(error);
        tonikey::fixtures::seedProfile(profile, *storage);
        return 0;
    }
    const auto route = parseRoute(parser.value(routeOpt));
    if (!route)
        return fail(QStringLiteral("--route must be a JSON object with a text \"screen\""));
    const auto size = parseSize(parser.value(sizeOpt));
    if (!size)
        return fail(QStringLiteral("--size must look like 1440x1000"));
    const QString out = parser.value(outOpt);
    if (out.isEmpty())
        return fail(QStringLiteral("--out FILE.png is required"));
    bool settleOk = false;
    // toInt gives 0 for bad text as well as for "0", so the flag is what separates them. Zero is
    // allowed and means no extra wait.
    const int settle = parser.value(settleOpt).toInt(&settleOk);
    if (!settleOk || settle < 0)
        return fail(QStringLiteral("--settle must be a number of milliseconds"));

    // Pictures report nothing: answers and logins go to a closed port unless told otherwise.
    if (qEnvironmentVariableIsEmpty("TONIKEY_SERVICE_URL"))
        qputenv("TONIKEY_SERVICE_URL", "http://127.0.0.1:9/api");
    QGuiApplication app(argc, argv);
    // Declared ahead of the runtime, so it is destroyed after it; provide() below hands out its
    // address.
    tonikey::ui::UpdateState updateState(nullptr);
    if (parser.isSet(updateOpt)) {
        using Status = tonikey::ui::UpdateState::Status;
        QString name = parser.value(updateOpt);
        // The enum keys start with a capital, so "downloading" becomes "Downloading" before the
        // lookup. The guard is needed because an empty string has no first character.
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        bool known = false;
        const auto status =
            Status(QMetaEnum::fromType<Status>().keyToValue(name.toLatin1().constData(), &known));
        if (!known)
            return fail(
                QStringLiteral("unknown --update status \"%1\"").arg(parser.value(updateOpt)));
        // The remaining states, error among them, carry the offered version and its notes.
        const bool offered =
            status != Status::Idle && status != Status::Checking && status != Status::Current;
        updateState.showForPicture(
            status,
            offered ? std::optional(tonikey::update::UpdateInfo{
                          QStringLiteral("0.8.0"), QString::fromUtf8(tonikey::build::version),
                          QStringLiteral("- Cópia Koch mais rápida\n- Sons de prática novos\n"
                                         "- Correções na prova final"),
                          std::nullopt})
                    : std::nullopt,
            status == Status::Downloading ? std::optional(0.42) : std::nullopt,
            status == Status::Error
                ? tonikey::ui::UpdateState::translateError(QStringLiteral("network error"))
                : QString());
        tonikey::ui::UpdateState::provide(&updateState);
    }

    // The learner's records live in memory for the picture: the profile, then the route asked for.
    auto storage = std::make_unique<tonikey::state::MemoryStorage>();
    tonikey::fixtures::seedProfile(profile, *storage);
    // Written after the profile, so the requested route replaces one the profile may have stored.
    storage->set(QStringLiteral("cw.route"), QJsonDocument(*route).toJson(QJsonDocument::Compact));
    if (parser.isSet(adminOpt))
        tonikey::fixtures::setCallsign(*storage, QString::fromUtf8(tonikey::build::adminCallsign));
    // The storage is moved away here and the local pointer is null afterwards, so direct writes to
    // the records belong above this line.
    tonikey::app::Runtime runtime(tonikey::state::OpenedStorage{std::move(storage), {}});
    // The key goes into the session area rather than the learner's records, and before load so
    // that the interface starts with it.
    if (parser.isSet(adminOpt) && !qEnvironmentVariableIsEmpty("TONIKEY_ADMIN_KEY"))
        runtime.online().sessionArea().set(QStringLiteral("cw.admin.key"),
                                           qgetenv("TONIKEY_ADMIN_KEY"));
    QString error;
    QQuickWindow *window = runtime.load(&error);
    if (!window)
        return fail(error);

    // The normal interface is loaded in this case too; the gallery is then placed over it in the
    // same window.
    if (route->value(QStringLiteral("screen")).toString() == galleryScreen) {
        QQmlComponent gallery(&runtime.engine(), QUrl(QStringLiteral("qrc:/screens/Gallery.qml")));
        // Null both when creation failed and when the root object is not a visual item.
        auto *item = qobject_cast<QQuickItem *>(gallery.create());
        if (!item)
            return fail(gallery.errorString());
        // The visual parent puts the item in the scene. The object parent on the next line gives
        // the window ownership and lets the --invoke search find what is inside.
        item->setParentItem(window->contentItem());
        item->setParent(window);
    }

    if (parser.isSet(surveyOpt))
        runtime.online().survey().openNow();
    // Sized before it is shown, so the first frame is already laid out for the requested size.
    window->resize(*size);
    window->show();

    // Assumes failure; a saved image is the one thing that sets it to 0.
    int status = 1;
    // Single shot, because each animation frame swaps again and would start another capture. With
    // the window as context the handler runs on the window's thread, and the captured locals
    // outlive it because exec() runs inside main.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            // The screen is built between the first frames; the calls go to what it made.
            const bool later = parser.isSet(invokeOpt) || parser.isSet(spacingOpt);
            // The 400 ms are spent just when there is something to call; otherwise the step goes
            // straight through the event loop.
            QTimer::singleShot(later ? 400 : 0, window, [&] {
                // The sample comes first, so the calls that follow can act on panels that already
                // hold it.
                if (parser.isSet(spacingOpt))
                    keySpacingSample(window);
                // A failed call is reported, but the picture is still taken and the exit code is
                // unchanged.
                for (const QString &call : parser.values(invokeOpt)) {
                    if (!invoke(window, call))
                        std::fprintf(stderr, "tonikey-screens: cannot call %s\n", qPrintable(call));
                }
                // The wait starts after the calls, so animations they set off get the full time.
                // With the defaults and an --invoke, the grab comes about 1900 ms after the first
                // frame.
                QTimer::singleShot(settle, window, [&] {
                    const QImage image = window->grabWindow();
                    if (image.isNull())
                        std::fprintf(stderr, "tonikey-screens: the window could not be grabbed\n");
                    else if (!image.save(out, "PNG"))
                        std::fprintf(stderr, "tonikey-screens: cannot write %s\n", qPrintable(out));
                    else
                        status = 0;
                    // Reached after a failure as well, or exec() would keep running without a
                    // picture.
                    QGuiApplication::quit();
                });
            });
        },
        Qt::SingleShotConnection);
    QGuiApplication::exec();
    return status;
}
