#include "ui/svg_icon.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace tonikey::ui {

namespace {

const QString iconFolder = QStringLiteral(":/qt/qml/Tonikey/icons");

// Items read these on the GUI thread and the render thread draws from them while the GUI thread
// waits, but a threaded render loop may also sync several windows: one lock keeps them simple.
QMutex cacheLock;

QByteArray source(const QString &name) {
    static QMutex lock;
    QMutexLocker locked(&lock);
    static QHash<QString, QByteArray> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QFile file(iconFolder + u'/' + name + QStringLiteral(".svg"));
    QByteArray text;
    if (!name.isEmpty() && !name.contains(u'/') && file.open(QIODevice::ReadOnly))
        text = file.readAll();
    cache.insert(name, text);
    return text;
}

QString tintKey(const QString &name, const QColor &color) {
    return name + u'#' + QString::number(color.rgb(), 16);
}

// nullptr for an unknown name; parsed once per name and colour (opacity aside).
QSvgRenderer *renderer(const QString &name, const QColor &color) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const QString key = tintKey(name, color);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it->get();
    const QByteArray text = SvgIcon::tinted(name, color);
    std::shared_ptr<QSvgRenderer> made;
    if (!text.isEmpty())
        made = std::make_shared<QSvgRenderer>(text);
    cache.insert(key, made);
    return made.get();
}

QString imageKey(const QString &name, const QColor &color, QSize pixels) {
    return tintKey(name, color) + u'@' + QString::number(color.alpha()) + u'/' +
           QString::number(pixels.width()) + u'x' + QString::number(pixels.height());
}

// The textures of one window, dropped with its scene graph. It holds one per icon, colour and
// pixel size ever shown there, few with the fixed palette and sizes of the interface.
class TextureCache : public QObject {
public:
    explicit TextureCache(QQuickWindow *window) : QObject(window) {
        setObjectName(objectKey());
        connect(window, &QQuickWindow::sceneGraphInvalidated, this, &TextureCache::clear,
                Qt::DirectConnection);
    }
    ~TextureCache() override { clear(); }

    // Made on the GUI thread, as the window's child; the render thread only finds it.
    static TextureCache *find(QQuickWindow *window) {
        // Found by name: without a meta-object of its own, a type match would take any child.
        return static_cast<TextureCache *>(
            window->findChild<QObject *>(objectKey(), Qt::FindDirectChildrenOnly));
    }
    static void ensure(QQuickWindow *window) {
        if (!find(window))
            new TextureCache(window);
    }

    QSGTexture *texture(QQuickWindow *window, const QString &key, const QImage &image) {
        if (auto it = textures_.constFind(key); it != textures_.constEnd())
            return *it;
        QSGTexture *made = window->createTextureFromImage(image);
        made->setFiltering(QSGTexture::Linear);
        textures_.insert(key, made);
        return made;
    }

private:
    static QString objectKey() { return QStringLiteral("tonikey-icon-textures"); }

    void clear() {
        qDeleteAll(textures_);
        textures_.clear();
    }

    QHash<QString, QSGTexture *> textures_;
};

} // namespace

SvgIcon::SvgIcon(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAntialiasing(true);
    setImplicitSize(24, 24);
}

QByteArray SvgIcon::tinted(const QString &name, const QColor &color) {
    QByteArray text = source(name);
    text.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return text;
}

QStringList SvgIcon::names() {
    QStringList result;
    for (const QString &file :
         QDir(iconFolder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        result << file.chopped(4);
    return result;
}

QImage SvgIcon::rendered(const QString &name, const QColor &color, QSize pixels) {
    if (pixels.isEmpty())
        return {};
    QMutexLocker lock(&cacheLock);
    // Bounded by bytes in case a size or colour is ever animated; textures already made keep
    // their own copy.
    static QCache<QString, QImage> cache(16 << 20);
    const QString key = imageKey(name, color, pixels);
    if (const QImage *hit = cache.object(key))
        return *hit;
    QImage image;
    if (QSvgRenderer *svg = renderer(name, color); svg && svg->isValid()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Opacity of the colour is applied to the whole drawing so overlapping strokes do not
        // darken.
        painter.setOpacity(color.alphaF());
        svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    cache.insert(key, new QImage(image), qsizetype(std::max<qsizetype>(image.sizeInBytes(), 1)));
    return image;
}

void SvgIcon::setName(const QString &name) {
    if (name == m_name)
        return;
    m_name = name;
    if (!m_name.isEmpty() && tinted(m_name, m_color).isEmpty())
        qWarning("SvgIcon: there is no icon named \"%s\"", qPrintable(m_name));
    update();
    emit nameChanged();
}

void SvgIcon::setColor(const QColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

bool SvgIcon::valid() const {
    QMutexLocker lock(&cacheLock);
    const QSvgRenderer *svg = renderer(m_name, m_color);
    return svg && svg->isValid();
}

void SvgIcon::itemChange(ItemChange change, const ItemChangeData &value) {
    if (change == ItemSceneChange && value.window)
        TextureCache::ensure(value.window);
    QQuickItem::itemChange(change, value);
}

void SvgIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *SvgIcon::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    QQuickWindow *w = window();
    const qreal dpr = w ? w->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    const QImage image = rendered(m_name, m_color, pixels);
    TextureCache *textures = w ? TextureCache::find(w) : nullptr;
    if (!textures || image.isNull()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = w->createImageNode();
        node->setOwnsTexture(false);
        node->setFiltering(QSGTexture::Linear);
    }
    node->setTexture(textures->texture(w, imageKey(m_name, m_color, pixels), image));
    node->setRect(QRectF(QPointF(0, 0), QSizeF(pixels) / dpr));
    return node;
}

} // namespace tonikey::ui
