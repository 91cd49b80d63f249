#include "ui/screens/onboarding/morse_rain.h"

#include "morse/morse.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QSGTransformNode>
#include <algorithm>
#include <cmath>

namespace tonikey::ui {

namespace {

// Small glyphs: 5 px per unit, marks 0.9 unit apart, glyphs 22 px apart, 40 px more per word space.
constexpr double unit = 5;
constexpr double markGap = 0.9 * unit;
constexpr double glyphGap = 22;
constexpr double wordGap = 40;
constexpr double layerOpacity = 0.55;
constexpr int glow = 8; // room around the marks for their glow

const QColor cyan(0x5e, 0xea, 0xd4);
const QColor amber(0xff, 0xb5, 0x47);

double markWidth(QChar mark) {
    return mark == u'-' ? 3 * unit : unit;
}

// Width of the marks of a line, without the glow's room.
double lineWidthOf(const QStringList &tokens) {
    double x = 0;
    bool first = true;
    for (const QString &token : tokens) {
        if (token == morse::wordSeparator) {
            x += wordGap + glyphGap;
            continue;
        }
        if (!first)
            x += glyphGap;
        first = false;
        const QString code = morse::patternOf(token).value_or(QString());
        for (qsizetype i = 0; i < code.size(); ++i)
            x += markWidth(code[i]) + (i + 1 < code.size() ? markGap : 0);
    }
    return x;
}

} // namespace

const std::array<MorseRain::Line, MorseRain::lineCount> &MorseRain::lines() {
    static const std::array<Line, lineCount> table = [] {
        static const char *const texts[lineCount] = {"CQ CQ DE", "73 88", "QTH QSL", "5NN TU",
                                                     "PARIS",    "GM OM", "SOS",     "QRZ?"};
        std::array<Line, lineCount> result{};
        for (int i = 0; i < lineCount; ++i) {
            const bool blurred = i == 2 || i == 5;
            const double opacity = blurred ? 0.35 : i % 2 == 0 ? 0.5 : 1.0;
            result[std::size_t(i)] = {
                texts[i], (8 + 11.5 * i) / 100.0, 38.0 + 9.0 * (i % 4), 7.0 * i, opacity, blurred};
        }
        return result;
    }();
    return table;
}

double MorseRain::lineX(const Line &line, double seconds, double width, double lineWidth) {
    const double phase = std::fmod(seconds + line.offset, line.period) / line.period;
    return width - phase * (width + lineWidth);
}

QImage MorseRain::renderLine(const Line &line, qreal scale) {
    const QStringList tokens = morse::tokenize(QString::fromLatin1(line.text));
    const double width = lineWidthOf(tokens) + 2 * glow;
    const double height = unit + 2 * glow;
    QImage image(QSize(int(std::ceil(width * scale)), int(std::ceil(height * scale))),
                 QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(layerOpacity * line.opacity);
    // A blurred line is a wider, fainter glow around softened marks.
    const double spread = line.blurred ? glow : glow * 0.6;
    double x = glow;
    bool first = true;
    for (const QString &token : tokens) {
        if (token == morse::wordSeparator) {
            x += wordGap + glyphGap;
            continue;
        }
        if (!first)
            x += glyphGap;
        first = false;
        const QString code = morse::patternOf(token).value_or(QString());
        for (qsizetype i = 0; i < code.size(); ++i) {
            const double w = markWidth(code[i]);
            QColor color = code[i] == u'-' ? amber : cyan;
            const QRectF mark(x, glow, w, unit);
            QColor halo = color;
            halo.setAlphaF(line.blurred ? 0.32f : 0.42f);
            QRadialGradient gradient(mark.center(), w / 2 + spread);
            gradient.setColorAt(0, halo);
            gradient.setColorAt(1, Qt::transparent);
            painter.setBrush(gradient);
            painter.drawRoundedRect(mark.adjusted(-spread, -spread, spread, spread),
                                    unit / 2 + spread, unit / 2 + spread);
            if (line.blurred)
                color.setAlphaF(0.6f);
            painter.setBrush(color);
            painter.drawRoundedRect(mark, unit / 2, unit / 2);
            x += w + (i + 1 < code.size() ? markGap : 0);
        }
    }
    return image;
}

void RainMotion::advance(double now) {
    // The target speed drops at the end of the rest delay: integrate up to it, then on.
    const double restAt = lastInput_ + restAfter;
    if (!halted_ && last_ < restAt && restAt < now)
        advance(restAt);
    const double dt = std::max(0.0, now - last_);
    const double goal = target(last_);
    last_ = now;
    // The speed changes linearly until it reaches its goal, and then holds.
    const double rampTime = std::min(dt, std::abs(goal - speed_) * ease);
    const double reached = speed_ + (goal > speed_ ? 1 : -1) * rampTime / ease;
    position_ += (speed_ + reached) / 2 * rampTime + goal * (dt - rampTime);
    speed_ = rampTime < dt ? goal : reached;
}

void RainMotion::nudge(double now) {
    advance(now);
    lastInput_ = now;
    halted_ = false;
}

void RainMotion::halt(double now) {
    advance(now);
    speed_ = 0;
    halted_ = true;
}

double RainMotion::target(double now) const {
    return !halted_ && now - lastInput_ < restAfter ? 1.0 : 0.0;
}

MorseRain::MorseRain(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    clock_.start();
    motion_.nudge(now());
}

void MorseRain::nudge() {
    if (!running_)
        return;
    const bool wasMoving = motion_.moving(now());
    motion_.nudge(now());
    if (!wasMoving)
        update();
}

void MorseRain::setRunning(bool running) {
    if (running == running_)
        return;
    running_ = running;
    if (running)
        nudge();
    else
        motion_.halt(now());
    emit runningChanged();
    update();
}

bool RainInput::counts(const QEvent &event) {
    switch (event.type()) {
    case QEvent::MouseMove: {
        const QPointF at = static_cast<const QMouseEvent &>(event).globalPosition();
        if (pointer_ == at)
            return false;
        pointer_ = at;
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

bool MorseRain::eventFilter(QObject *watched, QEvent *event) {
    if (input_.counts(*event))
        nudge();
    return QQuickItem::eventFilter(watched, event);
}

void MorseRain::itemChange(ItemChange change, const ItemChangeData &data) {
    if (change == ItemSceneChange) {
        if (filtered_)
            filtered_->removeEventFilter(this);
        filtered_ = data.window;
        if (filtered_) {
            input_.pointerAt(QCursor::pos(filtered_->screen()));
            filtered_->installEventFilter(this);
        }
    }
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        update();
    QQuickItem::itemChange(change, data);
}

QSGNode *MorseRain::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    QQuickWindow *win = window();
    if (!win)
        return old;
    const qreal scale = win->effectiveDevicePixelRatio();
    if (old && scale != textureScale_) {
        delete old;
        old = nullptr;
    }
    QSGNode *root = old;
    if (!root) {
        root = new QSGNode;
        textureScale_ = scale;
        for (const Line &line : lines()) {
            const QImage image = renderLine(line, scale);
            auto *transform = new QSGTransformNode;
            QSGImageNode *node = win->createImageNode();
            node->setTexture(win->createTextureFromImage(image));
            node->setOwnsTexture(true);
            node->setFiltering(QSGTexture::Linear);
            node->setRect(QRectF(0, 0, image.width() / scale, image.height() / scale));
            transform->appendChildNode(node);
            root->appendChildNode(transform);
        }
    }
    motion_.advance(now());
    const double seconds = motion_.position();
    auto *transform = static_cast<QSGTransformNode *>(root->firstChild());
    for (const Line &line : lines()) {
        auto *node = static_cast<QSGImageNode *>(transform->firstChild());
        const double lineWidth = node->rect().width() - 2 * glow;
        QTransform matrix;
        matrix.translate(std::round(lineX(line, seconds, width(), lineWidth) * scale) / scale -
                             glow,
                         line.yFraction * height() - glow);
        transform->setMatrix(QMatrix4x4(matrix));
        transform = static_cast<QSGTransformNode *>(transform->nextSibling());
    }
    // The next frame moves the lines on; asked from the GUI thread.
    if (motion_.moving(now()) && isVisible())
        QMetaObject::invokeMethod(this, &QQuickItem::update, Qt::QueuedConnection);
    return root;
}

} // namespace tonikey::ui
