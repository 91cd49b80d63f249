/*
 * Draws one line of the teleprinter with scene graph nodes and turns the pointer over it into
 * hovered and clicked entries. reload() copies the row's letters out of the model into letters_,
 * and updatePaintNode() later matches its slots to that copy. The setters, model signals and
 * animation clocks only set dirty flags and ask for an update; nodes are touched in
 * updatePaintNode() alone, which Qt Quick runs while the GUI thread waits, so it can read the
 * item's members without a lock. A character that has just appeared gets an entry in pops_, whose
 * clock drives its animation until endPop() turns it back into a plain picture.
 */
#include "ui/screens/livre/teleprinter_line.h"

#include "ui/screens/livre/livre_char_picture.h"
#include "ui/screens/livre/teleprinter_model.h"

#include <QEasingCurve>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QSGOpacityNode>
#include <QSGTransformNode>
#include <QVariantAnimation>
#include <algorithm>

namespace tonikey::ui {

namespace {

// What draws one character: its picture, and while it pops in, the lift and scale around it and
// the white of its first moment over it.
struct Slot {
    // Together with popping, this decides whether a slot can be kept for the letter now at its
    // position.
    int entry;
    bool popping;
    // The node that hangs in the line: the lift while popping, otherwise the picture itself.
    // Deleting it deletes the nodes beneath it, so the other pointers here must not be deleted
    // separately.
    QSGNode *root;
    LivreCharPicture::Node *picture;
    QSGTransformNode *lift = nullptr;
    QSGOpacityNode *flash = nullptr;
    LivreCharPicture::Node *flashPicture = nullptr;
};

// A transform node that does not move: the software renderer places a node added to a drawn
// tree by the state of its parent, which it records for transform nodes but not for plain ones.
class LineNode : public QSGTransformNode {
public:
    // In the order of letters_, one slot for each letter once updatePaintNode() has matched them;
    // its paint loop indexes both with the same i.
    std::vector<Slot> drawn;
};

} // namespace

TeleprinterLine::TeleprinterLine(QQuickItem *parent) : QQuickItem(parent) {
    // Without this flag Qt Quick never calls updatePaintNode().
    setFlag(ItemHasContents);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    connect(this, &TeleprinterLine::lookChanged, this, [this] {
        picturesDirty_ = true;
        update();
    });
}

TeleprinterLine::~TeleprinterLine() = default;

void TeleprinterLine::setLines(TeleprinterModel *lines) {
    if (lines == lines_)
        return;
    for (const auto &c : std::as_const(watching_))
        disconnect(c);
    watching_.clear();
    lines_ = lines;
    if (lines_) {
        // Recognises the line's own index: a top-level one, with internal id 0, at this row. row_
        // is read when the signal arrives, so setRow() needs no new connections.
        const auto mine = [this](const QModelIndex &parent) {
            return parent.isValid() && parent.internalId() == 0 && parent.row() == row_;
        };
        watching_ << connect(lines_, &QAbstractItemModel::rowsInserted, this,
                             [this, mine](const QModelIndex &parent) {
                                 if (mine(parent))
                                     reload();
                             });
        watching_ << connect(lines_, &QAbstractItemModel::rowsRemoved, this,
                             [this, mine](const QModelIndex &parent) {
                                 if (mine(parent))
                                     reload();
                             });
        watching_ << connect(lines_, &QAbstractItemModel::modelReset, this,
                             &TeleprinterLine::reload);
    }
    emit linesChanged();
    reload();
}

void TeleprinterLine::setRow(int row) {
    if (row == row_)
        return;
    row_ = row;
    emit rowChanged();
    reload();
}

void TeleprinterLine::setFont(const QFont &font) {
    if (font == font_)
        return;
    font_ = font;
    emit lookChanged();
    reload();
}

void TeleprinterLine::componentComplete() {
    QQuickItem::componentComplete();
    // While the item is being set up, reload() returns early, so setting lines, row and font one
    // by one costs a single load here.
    complete_ = true;
    reload();
}

void TeleprinterLine::reload() {
    if (!complete_)
        return;
    std::vector<Letter> next;
    // A missing model or a row outside it leaves the list empty, which clears the line.
    if (lines_ && row_ >= 0 && row_ < lines_->rowCount()) {
        const QModelIndex line = lines_->index(row_, 0);
        const int count = lines_->rowCount(line);
        const auto &shown = lines_->shown();
        next.reserve(count);
        for (int i = 0; i < count; ++i) {
            const QModelIndex at = lines_->index(i, 0, line);
            const int entry = at.data(TeleprinterModel::EntryIndexRole).toInt();
            if (entry < 0 || entry >= shown.size())
                continue;
            const audio::DecodedEntry &e = shown[entry];
            next.push_back({entry, at.data(TeleprinterModel::LetterXRole).toReal(),
                            shownCharacter(e.ch), e.pattern, e.typed, e.ch == unreadableMark,
                            lines_->letterSize(e)});
        }
    }
    const auto has = [](const std::vector<Letter> &letters, int entry) {
        return std::any_of(letters.begin(), letters.end(),
                           [entry](const Letter &l) { return l.entry == entry; });
    };
    // Gone characters stop popping; the one just made starts, as it first appears on the line.
    const bool wasSettling = settling();
    std::erase_if(pops_, [&](const Pop &pop) { return !has(next, pop.entry); });
    const int fresh = lines_ ? lines_->freshEntry() : -1;
    // True only on the reload that first brings the entry into this line, so a reload for a new
    // font does not start the pop again.
    const bool appears = fresh >= 0 && has(next, fresh) && !has(letters_, fresh);
    letters_ = std::move(next);
    // startPop() reports a change of settling itself; the other branch covers pops that were
    // dropped above.
    if (appears && !popOf(fresh))
        startPop(fresh);
    else if (wasSettling != settling())
        emit settlingChanged();
    lettersDirty_ = true;
    picturesDirty_ = true;
    update();
    emit lettersChanged();
    // hovered_ is a position, not an entry. Past the new end it is dropped; otherwise the same
    // position may now hold another letter or a moved one, so listeners are told although the
    // index has not changed.
    if (hovered_ >= int(letters_.size()))
        hover(-1);
    else if (hovered_ >= 0)
        emit hoverChanged();
}

const TeleprinterLine::Pop *TeleprinterLine::popOf(int entry) const {
    const auto found = std::find_if(pops_.begin(), pops_.end(),
                                    [entry](const Pop &pop) { return pop.entry == entry; });
    return found == pops_.end() ? nullptr : &*found;
}

void TeleprinterLine::startPop(int entry) {
    const bool wasSettling = settling();
    // Driven by the window's animation clock, as the view's own animations are.
    auto clock = std::make_unique<QVariantAnimation>();
    clock->setStartValue(0.0);
    clock->setEndValue(1.0);
    clock->setDuration(popMs);
    connect(clock.get(), &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(clock.get(), &QVariantAnimation::finished, this, [this, entry] { endPop(entry); });
    QVariantAnimation *started = clock.get();
    // Stored before it starts, so that whatever the clock signals finds its pop in the list.
    pops_.push_back({entry, std::move(clock)});
    started->start();
    // A popping character needs other nodes than a settled one, so its slot has to be rebuilt, not
    // just repainted.
    lettersDirty_ = true;
    update();
    if (!wasSettling)
        emit settlingChanged();
}

void TeleprinterLine::endPop(int entry) {
    const auto found = std::find_if(pops_.begin(), pops_.end(),
                                    [entry](const Pop &pop) { return pop.entry == entry; });
    if (found == pops_.end())
        return;
    // Not from inside its own signal: the clock is deleted once it has returned.
    found->clock.release()->deleteLater();
    pops_.erase(found);
    lettersDirty_ = true;
    update();
    // With pops that overlap, only the last to end reports that the line has settled.
    if (!settling())
        emit settlingChanged();
}

QRectF TeleprinterLine::letterRect(int letter) const {
    const Letter &l = letters_.at(letter);
    return {QPointF(l.x, 0), l.size};
}

int TeleprinterLine::letterAt(QPointF pos) const {
    // QRectF::contains() includes the edges, so on an edge shared by two boxes the earlier letter
    // wins.
    for (int i = 0; i < int(letters_.size()); ++i)
        if (letterRect(i).contains(pos))
            return i;
    return -1;
}

void TeleprinterLine::hover(int letter) {
    // Moves within one letter stop here, so hoverChanged does not fire for every pointer event.
    if (letter == hovered_)
        return;
    hovered_ = letter;
    emit hoverChanged();
}

int TeleprinterLine::hoveredEntry() const {
    return hovered_ >= 0 ? letters_[hovered_].entry : -1;
}

QRectF TeleprinterLine::hoveredRect() const {
    return hovered_ >= 0 ? letterRect(hovered_) : QRectF();
}

QString TeleprinterLine::hoveredTip() const {
    if (hovered_ < 0 || !lines_)
        return {};
    return lines_->index(hovered_, 0, lines_->index(row_, 0))
        .data(TeleprinterModel::TooltipRole)
        .toString();
}

QString TeleprinterLine::text() const {
    QString text;
    for (const Letter &l : letters_)
        text += l.ch;
    return text;
}

void TeleprinterLine::hoverEnterEvent(QHoverEvent *event) {
    hover(letterAt(event->position()));
}

void TeleprinterLine::hoverMoveEvent(QHoverEvent *event) {
    hover(letterAt(event->position()));
}

void TeleprinterLine::hoverLeaveEvent(QHoverEvent *) {
    hover(-1);
}

void TeleprinterLine::mousePressEvent(QMouseEvent *event) {
    // Between the characters the press is the paper's, which scrolls.
    const int letter = letterAt(event->position());
    if (letter < 0) {
        event->ignore();
        return;
    }
    // Keeps the entry rather than the position, so a reload between press and release cannot turn
    // the click into one on another letter.
    pressedEntry_ = letters_[letter].entry;
}

void TeleprinterLine::mouseReleaseEvent(QMouseEvent *event) {
    const int letter = letterAt(event->position());
    const int pressed = std::exchange(pressedEntry_, -1);
    // A release without a press on a letter compares with -1, which matches nothing because
    // reload() skips negative entries.
    if (letter >= 0 && letters_[letter].entry == pressed)
        emit letterClicked(pressed);
}

void TeleprinterLine::mouseUngrabEvent() {
    // Another item has taken the mouse, as a Flickable does when a drag becomes a scroll; the
    // press must not end as a click.
    pressedEntry_ = -1;
}

void TeleprinterLine::itemChange(ItemChange change, const ItemChangeData &data) {
    // The pictures are made for the screen's pixel ratio.
    if (change == ItemDevicePixelRatioHasChanged) {
        picturesDirty_ = true;
        update();
    }
    QQuickItem::itemChange(change, data);
}

QSGNode *TeleprinterLine::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    if (!window() || letters_.empty()) {
        delete old;
        return nullptr;
    }
    auto *root = static_cast<LineNode *>(old);
    if (!root)
        root = new LineNode;
    auto &drawn = root->drawn;
    // Taken before the flags are cleared below. Changed letters count too, since new nodes have no
    // picture yet and kept ones may have moved.
    const bool redoPictures = picturesDirty_ || lettersDirty_;
    // New nodes join the tree once they have their pictures: a renderer may look at them then.
    std::size_t firstNew = drawn.size();
    if (lettersDirty_) {
        // Lines change at their end: keep the drawn up to the first that differs.
        std::size_t keep = 0;
        // With slots for entries 7, 8, 9 and letters 7, 8, 10, two slots are kept, the one for 9
        // is deleted and one for 10 is made. A letter that starts or stops popping also ends the
        // run, because its nodes differ.
        while (keep < drawn.size() && keep < letters_.size() &&
               drawn[keep].entry == letters_[keep].entry &&
               drawn[keep].popping == bool(popOf(letters_[keep].entry)))
            ++keep;
        while (drawn.size() > keep) {
            root->removeChildNode(drawn.back().root);
            delete drawn.back().root;
            drawn.pop_back();
        }
        for (std::size_t i = keep; i < letters_.size(); ++i) {
            Slot slot{letters_[i].entry, bool(popOf(letters_[i].entry)), nullptr,
                      new LivreCharPicture::Node(window())};
            if (slot.popping) {
                slot.lift = new QSGTransformNode;
                slot.flash = new QSGOpacityNode;
                slot.flashPicture = new LivreCharPicture::Node(window());
                // The flash comes after the picture under the same lift, so it is drawn over it
                // and moves and scales with it.
                slot.lift->appendChildNode(slot.picture);
                slot.flash->appendChildNode(slot.flashPicture);
                slot.lift->appendChildNode(slot.flash);
                slot.root = slot.lift;
            } else {
                slot.root = slot.picture;
            }
            drawn.push_back(slot);
        }
        // Slots before this are already in the tree; only later ones are appended at the end. If
        // no letters changed, firstNew stays at the slot count and nothing is appended.
        firstNew = keep;
        lettersDirty_ = false;
    }
    picturesDirty_ = false;

    const int fresh = lines_ ? lines_->freshEntry() : -1;
    const QEasingCurve outCubic(QEasingCurve::OutCubic);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        Slot &slot = drawn[i];
        const Letter &l = letters_[i];
        // During an animation frame only the popping characters are worked on; settled ones keep
        // their picture.
        if (!slot.popping && !redoPictures)
            continue;
        LivreCharPicture::Look look{l.ch,
                                    l.pattern,
                                    font_,
                                    l.unreadable ? badInk_
                                    : l.typed    ? typedInk_
                                                 : ink_,
                                    l.unreadable ? badGlowColor_ : glowColor_,
                                    dotColor_,
                                    dashColor_,
                                    dotGlow_,
                                    dashGlow_,
                                    dimColor_,
                                    restingGlowSpread,
                                    l.unreadable};
        if (!slot.popping) {
            // A settled picture carries its own x. A popping one stays at the origin, and the
            // lift's matrix places it.
            slot.picture->use(LivreCharPicture::textureFor(window(), look), QPointF(l.x, 0));
            continue;
        }
        const Pop *pop = popOf(l.entry);
        const qreal t = pop ? pop->clock->currentValue().toReal() : 1.0;
        const qreal eased = outCubic.valueForProgress(t);
        // Only the newest entry has the fresh glow: when another character arrives, one still
        // popping falls back to the resting spread.
        if (l.entry == fresh)
            look.glowSpread = freshGlowSpread;
        slot.picture->use(LivreCharPicture::textureFor(window(), look));
        // Over it the letter alone in white, fading out: the ink eases from white to its own.
        LivreCharPicture::Look white = look;
        white.ink = flashInk_;
        white.glowColor = Qt::transparent;
        white.glowSpread = 0;
        // dim takes the glow off the marks and paints them in dimColor, so a transparent dimColor
        // leaves nothing but the letter.
        white.dim = true;
        white.dimColor = Qt::transparent;
        slot.flashPicture->use(LivreCharPicture::textureFor(window(), white));
        // Fades with plain time, while lift and scale use the eased value. Halfway, at t = 0.5,
        // the flash is at 0.5 but eased is already 0.875, giving a scale of about 1.03 and a lift
        // of -0.75.
        slot.flash->setOpacity(1.0 - t);
        // Scaled about the middle of its box and lifted, settling to where it rests.
        const qreal scale = 1.25 - 0.25 * eased;
        const QPointF middle(l.size.width() / 2, l.size.height() / 2);
        // The steps act on a point in reverse order: the box's middle goes to the origin, the
        // scale is applied, the middle goes back, and then the whole moves to its x and lift.
        // Scaling without the shift would grow the letter from its top left corner.
        QMatrix4x4 m;
        m.translate(float(l.x), float(-6 + 6 * eased));
        m.translate(float(middle.x()), float(middle.y()));
        m.scale(float(scale));
        m.translate(float(-middle.x()), float(-middle.y()));
        slot.lift->setMatrix(m);
    }
    for (std::size_t i = firstNew; i < drawn.size(); ++i)
        root->appendChildNode(drawn[i].root);
    return root;
}

} // namespace tonikey::ui
