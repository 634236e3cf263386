// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_window.h"

#include "colours.h"
#include "notification_label.h"
#include "read_aloud.h"
#include "spoken.h"
#include "spoken_sentences.h"
#include "words.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace sommerfugl {

namespace {

QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QRect toQRect(const layout::PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QRect placeOf(const layout::Control& control) { return toQRect(layout::pixelRect(control)); }

QRect placeOf(const layout::TwipRect& r) { return toQRect(layout::pixelRect(r.left, r.top, r.width, r.height)); }

// Practice's question and the score come a moment after the sentence they
// come with, so that a screen reader says the sentence first.
constexpr int afterSentence = 200; // milliseconds

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The standard the desktop asks for, as gettext reads the environment.
words::Language environmentLanguage()
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value != nullptr ? value : "");
    };
    return words::localeLanguage(variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
}

// A plain top-level widget would be a "filler" to assistive technology; this
// one is the program's window, a frame named by its title. Matched on the
// class name, as the toolkit asks before any object name is set.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1StringView(FormWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<FormWindow*>(object), QAccessible::Window);
    return nullptr;
}

void paintBackground(QWidget* widget, Colour colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    widget->setPalette(palette);
}

} // namespace

QFont chartFont(layout::FontSize size)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(static_cast<int>(size));
    return font;
}

FormWindow::FormWindow(QWidget* parent) : FormWindow(environmentLanguage(), parent) { }

FormWindow::FormWindow(words::Language language, QWidget* parent) : QWidget(parent), language_(language)
{
    // Installed before the window's own classes are made; the toolkit keeps each factory once.
    QAccessible::installFactory(windowAccessible);
    QAccessible::installFactory(notificationAccessible);
    setObjectName(QStringLiteral("frmSommerfugl"));
    setWindowTitle(text(words::caption));
    setFixedSize(layout::pixelEdge(layout::clientWidth), layout::pixelEdge(layout::wholeHeight));
    paintBackground(this, clrWhite);
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent covers every pixel it is asked for

    scene_ = QImage(QStringLiteral(":/assets/scene.bmp"));
    for (std::size_t i = 0; i < frames_.size(); ++i)
        frames_[i] = QImage(QStringLiteral(":/assets/fly%1.bmp").arg(i + 1));

    // Built in the order of the table: the buttons come first, so that Start
    // and then Slutt are the tab order.
    QPushButton* start = nullptr;
    QLabel* message = nullptr;
    for (const layout::Control& control : layout::controls) {
        switch (control.kind) {
        case layout::Kind::StartButton:
            start = addButton(control);
            start->setAccessibleDescription(text(words::startDescription));
            // The flight begins again, and so does what is read aloud.
            connect(start, &QPushButton::clicked, this, [this] {
                readAloud_->stop();
                held_ = false;
                showHeld();
            });
            connect(start, &QPushButton::clicked, this, &FormWindow::startClicked);
            break;
        case layout::Kind::EndButton:
            addButton(control)->setAccessibleDescription(text(words::endDescription));
            connect(buttons_.back(), &QPushButton::clicked, this, &FormWindow::sluttClicked);
            break;
        case layout::Kind::Message:
            message = addLabel(control);
            message->setWordWrap(true);
            break;
        case layout::Kind::Butterfly:
            imgFly_ = new QLabel(this);
            imgFly_->setObjectName(fromUtf8(control.name));
            break;
        default: addLabel(control); break;
        }
    }
    // The message box reaches a little into the first row of prepositions;
    // it stays in front so that its frame is whole.
    message->raise();

    imgFly_->setAccessibleName(text(words::butterfly));
    imgFly_->setAttribute(Qt::WA_OpaquePaintEvent); // its white covers the room behind it
    imgFly_->hide();                                // no picture until the first tick
    placeButterfly();
    imgFly_->raise();

    readAloud_ = new ReadAloud(this);
    addRow();

    tmrFly_ = new QTimer(this);
    tmrFly_->setObjectName(fromUtf8(layout::timerName));
    tmrFly_->setTimerType(Qt::PreciseTimer);
    tmrFly_->setSingleShot(true); // armed afresh for each tick's deadline
    connect(tmrFly_, &QTimer::timeout, this, &FormWindow::onTimer);
    clock_.start();
    start->setFocus();
}

QString FormWindow::text(std::string_view source) const { return fromUtf8(words::translated(source, language_)); }

QPushButton* FormWindow::addButton(const layout::Control& control)
{
    auto* button = new QPushButton(text(control.caption), this);
    button->setObjectName(fromUtf8(control.name));
    button->setFont(chartFont(control.font));
    button->setGeometry(placeOf(control));
    button->installEventFilter(this);
    button->setAccessibleName(text(control.caption));
    buttons_.push_back(button);
    return button;
}

QLabel* FormWindow::addLabel(const layout::Control& control)
{
    QLabel* label = nullptr;
    if (control.kind == layout::Kind::Message)
        label = lblMelding_ = new NotificationLabel(text(words::messageAtRest), text(words::languageTag), this);
    else
        label = new QLabel(this);
    // The chart's German stays German; its Norwegian headings follow the standard.
    label->setText(control.kind == layout::Kind::CaseHeading ? text(control.caption) : fromUtf8(control.caption));
    label->setObjectName(fromUtf8(control.name));
    label->setFont(chartFont(control.font));
    label->setGeometry(placeOf(control));
    label->setAlignment((control.align == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    if (control.edge == layout::Edge::Box)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setIndent(0);
    label->setMargin(1);
    label->setAutoFillBackground(true);
    label->setTextFormat(Qt::PlainText);
    // A label is named by its caption, but an article says which case and gender it is.
    if (control.kind == layout::Kind::Article)
        label->setAccessibleName(fromUtf8(spoken::articleName(control, language_)));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    paintBackground(label, layout::fillColour(control.fill));
    if (control.lesson)
        lessonLabels_[labelIndex(*control.lesson)] = label;
    return label;
}

QSize FormWindow::framePixelSize(Frame frame) const { return frames_[static_cast<std::size_t>(frame) - 1].size(); }

namespace {

QPixmap onScreen(const QImage& picture, qreal scale)
{
    const QSize device(qRound(picture.width() * scale), qRound(picture.height() * scale));
    QPixmap pixmap = QPixmap::fromImage(picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

void FormWindow::matchPicturesToScreen()
{
    const qreal scale = devicePixelRatioF();
    if (scale == picturesScale_)
        return;
    picturesScale_ = scale;
    sceneOnScreen_ = onScreen(scene_, scale);
    for (std::size_t i = 0; i < frames_.size(); ++i)
        framesOnScreen_[i] = onScreen(frames_[i], scale);
    if (const std::optional<Frame> frame = onShow_.frame())
        imgFly_->setPixmap(framesOnScreen_[static_cast<std::size_t>(*frame) - 1]);
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    matchPicturesToScreen();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, sceneOnScreen_);
    // White where the room ends: the chart's background between its labels.
    for (const QRect& beside : event->region().subtracted(QRect(QPoint(0, 0), scene_.size())))
        painter.fillRect(beside, Qt::white);
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keyboard starts on Start, and the window shows it from the first
    // moment, so that a keyboard user sees what Space will press. The style
    // draws the focus ring only after the keyboard has moved the focus, a
    // mark that showing the window clears; it is set again here, as if Tab
    // had brought the focus to Start.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

namespace {

// The window's own keys are pressed without Ctrl, Alt or Meta, wherever the focus is.
bool plainKey(const QKeyEvent* event)
{
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Home and End go to the list's first and last sentence.
    if (watched == sentenceList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QList<QAction*> items = sentenceList_->actions();
        if ((key == Qt::Key_Home || key == Qt::Key_End) && !items.empty()) {
            sentenceList_->setActiveAction(key == Qt::Key_Home ? items.front() : items.back());
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && takeGridKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    const bool kind = std::find(kindButtons_.begin(), kindButtons_.end(), watched) != kindButtons_.end();
    if (event->type() == QEvent::KeyPress
        && (kind || std::find(buttons_.begin(), buttons_.end(), watched) != buttons_.end())) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        // Enter presses the focused button, as Space does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QAbstractButton*>(watched)->animateClick();
            return true;
        }
        // In the choice of what is asked, the arrows choose, as in any group
        // of radio buttons: Left or Up the first, Right or Down the second.
        const bool first = key == Qt::Key_Left || key == Qt::Key_Up;
        if (kind && plainKey(keyEvent) && (first || key == Qt::Key_Right || key == Qt::Key_Down)) {
            QRadioButton* chosen = kindButtons_[first ? 0 : 1];
            chosen->setFocus(Qt::TabFocusReason);
            chosen->setChecked(true);
            return true;
        }
        // A button would take the arrows to move the focus; Tab does that here.
        if (takeSentenceKey(keyEvent))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool FormWindow::takeSentenceKey(QKeyEvent* event)
{
    const int key = event->key();
    const bool previous = key == Qt::Key_Left || key == Qt::Key_PageUp;
    const bool next = key == Qt::Key_Right || key == Qt::Key_PageDown;
    if (!plainKey(event) || !(previous || next))
        return false;
    event->accept();
    // One press, one sentence: a key held down does not race through the lesson.
    if (!event->isAutoRepeat())
        goToSentence(next);
    return true;
}

void FormWindow::goToSentence(bool next)
{
    jump([this, next] {
        if (next)
            emit nextSentenceAsked();
        else
            emit previousSentenceAsked();
    });
}

void FormWindow::jump(const std::function<void()>& go)
{
    readAloud_->stop(); // what was being said belongs to the sentence left
    // The flight sets the pace of the moment it goes to; held, it stays held
    // there, and a question asked there holds it too.
    schedule_.beginJump();
    inJump_ = true;
    go();
    inJump_ = false;
    schedule_.endJump();
    hold();
    armTimer();
    // Heard as every sentence is, once, also when it is the one that was on show.
    onShow_.sayAgain();
    awaitEndOfStep();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    if (takeSentenceKey(event))
        return;
    // The letter keys, pressed wherever the focus is; holding one down does
    // not toggle again and again.
    // D and A answer only while a question of the case stands.
    const int key = event->key();
    const bool answerKey
        = question_ && questionKind_ == practice::Kind::Kasus
          && (key == words::answerKey(layout::Case::Dat) || key == words::answerKey(layout::Case::Akk));
    if (!plainKey(event)
        || (key != words::pauseKey && key != words::readAloudKey && key != words::practiceKey && !answerKey)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (key == words::pauseKey)
        togglePause();
    else if (key == words::readAloudKey)
        toggleReadAloud();
    else if (key == words::practiceKey)
        togglePractice();
    else
        answer(key == words::answerKey(layout::Case::Dat) ? layout::Case::Dat : layout::Case::Akk);
}

void FormWindow::togglePause()
{
    if (!schedule_.running() && !schedule_.paused())
        return; // a flight that has stopped holds nothing
    held_ = !held_;
    hold();
    armTimer();
    showHeld();
    announceNews(held_ ? words::paused : words::resumed);
}

// The schedule keeps what was left of the period, so the flight goes on at
// the pace it had, with no tick lost and none bunched. The learner's hold
// and practice's question each hold it; neither lets go of the other's.
void FormWindow::hold()
{
    if (schedule_.inTick())
        return;
    if (held_ || question_)
        schedule_.pause(clockNow());
    else
        schedule_.resume(clockNow());
}

void FormWindow::showHeld()
{
    if (pauseButton_ != nullptr)
        pauseButton_->setText(text(held_ ? words::resumeCaption : words::pauseCaption));
}

void FormWindow::toggleReadAloud()
{
    if (!ReadAloud::available()) {
        announceNews(words::readAloudMissing);
        return;
    }
    readAloud_->setOn(!readAloud_->isOn());
    readAloudButton_->setChecked(readAloud_->isOn());
    announceNews(readAloud_->isOn() ? words::readAloudOn : words::readAloudOff);
}

void FormWindow::announceNews(std::string_view news) { announceText(text(news)); }

void FormWindow::announceText(const QString& said)
{
    if (news_ == nullptr) {
        news_ = new NotificationLabel(said, text(words::languageTag), this);
        news_->setObjectName(QStringLiteral("lblVarsel"));
        news_->setGeometry(QRect()); // heard, never seen
        news_->hide();
    }
    news_->say(said);
}

void FormWindow::setWindowTop(int twips)
{
    if (isWindow())
        move(x(), layout::pixelEdge(twips));
}

void FormWindow::placeButterfly()
{
    const PixelPoint at = onShow_.butterfly();
    imgFly_->move(at.left, at.top);
}

void FormWindow::setImageLeft(float twips)
{
    if (onShow_.setImageLeft(twips))
        placeButterfly();
}

void FormWindow::setImageTop(float twips)
{
    if (onShow_.setImageTop(twips))
        placeButterfly();
}

void FormWindow::showFrame(Frame frame)
{
    if (!onShow_.showFrame(frame))
        return;
    matchPicturesToScreen();
    const std::size_t index = static_cast<std::size_t>(frame) - 1;
    imgFly_->setPixmap(framesOnScreen_[index]);
    imgFly_->resize(frames_[index].size());
    if (imgFly_->isHidden())
        imgFly_->show();
}

void FormWindow::setCaption(Label label, std::string_view text)
{
    if (!onShow_.setCaption(label, text))
        return;
    // The label is named by its text, so the toolkit reports the new name.
    if (label != Label::lblMelding) {
        lessonLabels_[labelIndex(label)]->setText(fromUtf8(text));
        return;
    }
    int sentence = 0;
    for (std::size_t i = 0; i < lessonZones.size(); ++i)
        if (!text.empty() && lessonZones[i].sentence == text)
            sentence = static_cast<int>(i) + 1;
    // The message is named by the sentence as it is said, not as it is shown.
    // Where practice asks its articles, the gaps replace it before the
    // window is painted or a screen reader can ask for its name: the
    // practice that follows the step, in the same turn of the event loop.
    showWhole();
    // Where the lesson stands: a sentence of the lesson, or the farewell;
    // between two, the one just gone stays.
    if (sentence != 0)
        showPlace(sentence);
    if (text == farewell)
        showPlace(0);
    awaitEndOfStep();
}

void FormWindow::awaitEndOfStep()
{
    // A sentence is spoken together with its case, which the lesson paints
    // just after writing the text: the announcement waits for the lesson's
    // step to finish.
    if (stepEndAwaited_)
        return;
    stepEndAwaited_ = true;
    QMetaObject::invokeMethod(this, &FormWindow::endOfStep, Qt::QueuedConnection);
}

void FormWindow::endOfStep()
{
    stepEndAwaited_ = false;
    const std::optional<MessageNews> news = onShow_.endOfStep();
    if (!news || !news->announce)
        return;
    lblMelding_->announce();
    readAloud_->say(fromUtf8(gapped_ ? std::string_view(gapped_->spoken) : std::string_view(news->spoken)));
}

// While an article is asked, the sentence shows a gap for it, and is said with a pause there.
void FormWindow::showGapped(const practice::GappedSentence& gapped)
{
    gapped_ = gapped;
    lblMelding_->setTexts(fromUtf8(gapped.text), fromUtf8(gapped.spoken));
}

void FormWindow::showWhole()
{
    gapped_.reset();
    const std::string& text = onShow_.caption(Label::lblMelding);
    lblMelding_->setTexts(fromUtf8(text), fromUtf8(spoken::spokenForm(text)));
}

void FormWindow::setBackColour(Label label, Colour colour)
{
    if (!onShow_.setBackColour(label, colour))
        return;
    paintLessonLabel(label);
    if (label == Label::lblMelding)
        awaitEndOfStep(); // the case that the sentence is spoken with
}

// While practice's question stands, the chart and the message keep their
// plain colours: the learner says the case before the lesson shows it.
void FormWindow::paintLessonLabel(Label label)
{
    const Colour colour = question_ ? layout::fillColour(layout::controlOf(label).fill) : onShow_.colour(label);
    QLabel* target = lessonLabels_[labelIndex(label)];
    paintBackground(target, colour);
    // What a screen reader says of a lit label, since colour alone reaches none.
    const QString description = text(spoken::caseWord(colour));
    if (target->accessibleDescription() != description)
        target->setAccessibleDescription(description); // reported by the toolkit
}

std::chrono::nanoseconds FormWindow::clockNow() const { return std::chrono::nanoseconds(clock_.nsecsElapsed()); }

void FormWindow::setTimerInterval(int milliseconds)
{
    schedule_.setInterval(clockNow(), TickSchedule::Period(milliseconds));
    if (schedule_.inTick()) // a tick arms the timer once it has run
        return;
    if (!inJump_) { // Start: nothing holds the flight, and no sentence has come
        held_ = false;
        showHeld();
        showPlace(0);
    }
    armTimer();
}

void FormWindow::onTimer()
{
    schedule_.fired(clockNow());
    emit timerFired();
    schedule_.ticked();
    hold(); // a question the tick brought holds the flight from here
    armTimer();
}

void FormWindow::armTimer()
{
    if (!schedule_.running()) {
        tmrFly_->stop();
        return;
    }
    // Whole milliseconds, rounded up: the tick never comes before it is due.
    const auto wait = schedule_.due() - clockNow();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
    tmrFly_->start(std::max(std::chrono::milliseconds(0), ms));
}

void FormWindow::endProgram()
{
    readAloud_->stop();
    schedule_.stop();
    tmrFly_->stop();
    close();
    QCoreApplication::exit(0);
}

namespace {

// Setninger, with where the lesson stands in smaller letters under its
// caption: shown, and no part of its name, which stays its caption.
class PlaceButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

    void setPlace(const QString& place)
    {
        setProperty("place", place); // for the tests, which read what the button shows
        if (place_ != place) {
            place_ = place;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (place_.isEmpty()) {
            QPushButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        QFont small = font();
        small.setBold(false);
        small.setPixelSize(font().pixelSize() - 3);
        const int captionHeight = fontMetrics().height();
        const int placeHeight = QFontMetrics(small).height();
        const int top = inside.top() + (inside.height() - captionHeight - placeHeight) / 2;
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QRect(inside.left(), top, inside.width(), captionHeight), Qt::AlignHCenter, text());
        painter.setFont(small);
        painter.drawText(QRect(inside.left(), top + captionHeight, inside.width(), placeHeight), Qt::AlignHCenter,
                         place_);
    }

private:
    QString place_;
};

} // namespace

void FormWindow::addRow()
{
    // Left to right, as the row stands, so that Tab goes along it.
    std::array<const layout::PageControl*, layout::pageControls.size()> row{};
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = &layout::pageControls[i];
    std::sort(row.begin(), row.end(), [](const auto* a, const auto* b) { return a->whole.left < b->whole.left; });
    QWidget* before = buttons_.back();
    for (const layout::PageControl* control : row) {
        auto* button = control->action == "sentences" ? new PlaceButton(text(control->caption), this)
                                                      : new QPushButton(text(control->caption), this);
        button->setObjectName(fromUtf8(control->name));
        button->setFont(chartFont(layout::FontSize::Medium));
        button->setGeometry(placeOf(control->whole));
        button->installEventFilter(this);
        // Named by its caption, which Pause changes, unless it has a name of its own.
        if (!control->spokenName.empty())
            button->setAccessibleName(text(control->spokenName));
        button->setAccessibleDescription(text(control->description));
        // The key shows where the mouse rests, as the page's title does.
        button->setToolTip(
            control->key != '\0'
                ? QStringLiteral("%1 (%2)").arg(text(control->description)).arg(QChar::fromLatin1(control->key))
                : text(control->description));
        buttons_.push_back(button);
        const std::string_view action = control->action;
        if (action == "pause") {
            pauseButton_ = button;
            connect(button, &QPushButton::clicked, this, &FormWindow::togglePause);
        } else if (action == "readAloud") {
            readAloudButton_ = button;
            button->setCheckable(true);
            // Pressed, or toggled by a screen reader's own action.
            connect(button, &QPushButton::toggled, this, [this](bool on) {
                if (on != readAloud_->isOn())
                    toggleReadAloud();
            });
        } else if (action == "previous") {
            connect(button, &QPushButton::clicked, this, [this] { goToSentence(false); });
        } else if (action == "next") {
            connect(button, &QPushButton::clicked, this, [this] { goToSentence(true); });
        } else if (action == "sentences") {
            sentencesButton_ = button;
            connect(button, &QPushButton::clicked, this, &FormWindow::showSentenceList);
        } else if (action == "practice") {
            practiceButton_ = button;
            button->setCheckable(true);
            connect(button, &QPushButton::toggled, this, [this](bool on) {
                if (on != practiceOn_)
                    togglePractice();
            });
        }
        setTabOrder(before, button);
        before = button;
    }

    // The list of the sentences, the one on show marked: a menu over the row.
    sentenceList_ = new QMenu(this);
    sentenceList_->setObjectName(QStringLiteral("setningsliste"));
    sentenceList_->setAccessibleName(text(words::sentencesCaption));
    sentenceList_->installEventFilter(this);
    auto* group = new QActionGroup(sentenceList_);
    for (int number = 1; number <= sentenceCount; ++number) {
        QAction* action
            = sentenceList_->addAction(fromUtf8(lessonZones[static_cast<std::size_t>(number - 1)].sentence));
        action->setCheckable(true);
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this,
                [this, number] { jump([this, number] { emit sentenceAsked(number); }); });
    }
    showPlace(0);
}

void FormWindow::showSentenceList()
{
    const QList<QAction*> items = sentenceList_->actions();
    QAction* current = place_ >= 1 && place_ <= items.size() ? items[place_ - 1] : nullptr;
    for (QAction* item : items)
        item->setChecked(item == current);
    // Over the button, reaching up over the window, the sentence on show under the pointer.
    const QPoint corner = sentencesButton_->mapToGlobal(QPoint(0, 0));
    sentenceList_->popup(QPoint(corner.x(), corner.y() - sentenceList_->sizeHint().height()));
    sentenceList_->setActiveAction(current != nullptr ? current : items.front());
}

void FormWindow::showPlace(int sentence)
{
    const int place = sentence >= 1 && sentence <= sentenceCount ? sentence : 0;
    if (place == place_ || sentencesButton_ == nullptr)
        return;
    place_ = place;
    // Shown, and not said: a screen reader hears each sentence already, and
    // the button keeps its name.
    static_cast<PlaceButton*>(sentencesButton_)
        ->setPlace(place == 0 ? QString()
                              : fromUtf8(words::sentencePlace(words::translated(words::sentencePlacePattern, language_),
                                                              place, sentenceCount)));
}

// Made when practice is first turned on: until then nothing of it is on the
// window, for the eye or for a screen reader.
void FormWindow::addPracticePanel()
{
    practicePanel_ = new QWidget(this);
    practicePanel_->setObjectName(QStringLiteral("ovelse"));
    practicePanel_->setAccessibleName(text(words::practiceCaption));
    practicePanel_->setAutoFillBackground(true);
    paintBackground(practicePanel_, clrWhite);
    auto* column = new QVBoxLayout(practicePanel_);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    practiceLine_ = new QLabel(practicePanel_);
    practiceLine_->setObjectName(QStringLiteral("lblOvelse"));
    practiceLine_->setFont(chartFont(layout::FontSize::Medium));
    practiceLine_->setWordWrap(true);
    practiceLine_->setTextFormat(Qt::PlainText);
    line->addWidget(practiceLine_, 1);
    const std::array<layout::Case, 2> answers{layout::Case::Dat, layout::Case::Akk};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const layout::Case given = answers[i];
        auto* button = new QPushButton(text(words::answerCaption(given)), practicePanel_);
        button->setObjectName(QStringLiteral("cmd%1").arg(fromUtf8(words::answerCaption(given))));
        button->setFont(chartFont(layout::FontSize::Medium));
        button->setToolTip(QStringLiteral("%1 (%2)")
                               .arg(text(words::answerCaption(given)))
                               .arg(QChar::fromLatin1(words::answerKey(given))));
        button->installEventFilter(this);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, given] { answer(given); });
        buttons_.push_back(button);
        answerButtons_[i] = button;
        line->addWidget(button);
    }
    column->addLayout(line);
    // What is asked, kept until the window closes: the case first.
    auto* kinds = new QWidget(practicePanel_);
    kinds->setObjectName(QStringLiteral("ovPaa"));
    kinds->setAccessibleName(text(words::kindChoice));
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->setSpacing(6);
    auto* kindLabel = new QLabel(text(words::kindChoice), kinds);
    kindLabel->setFont(chartFont(layout::FontSize::Medium));
    kindRow->addWidget(kindLabel);
    const std::array<std::pair<std::string_view, practice::Kind>, 2> choices{
        {{words::kasusCaption, practice::Kind::Kasus}, {words::artikkelCaption, practice::Kind::Artikkel}}};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const auto [caption, kind] = choices[i];
        auto* choice = new QRadioButton(text(caption), kinds);
        choice->setObjectName(QStringLiteral("rad%1").arg(fromUtf8(caption)));
        choice->setFont(chartFont(layout::FontSize::Medium));
        choice->setChecked(kind == practice::Kind::Kasus);
        choice->installEventFilter(this);
        connect(choice, &QRadioButton::toggled, this, [this, kind](bool checked) {
            if (checked)
                emit kindChosen(kind);
        });
        kindButtons_[i] = choice;
        kindRow->addWidget(choice);
    }
    kindLabel->setBuddy(kindButtons_.front());
    kindRow->addStretch(1);
    column->addWidget(kinds);
    result_ = new QWidget(practicePanel_);
    result_->setObjectName(QStringLiteral("resultat"));
    resultLayout_ = new QVBoxLayout(result_);
    resultLayout_->setContentsMargins(0, 0, 0, 0);
    resultLayout_->setSpacing(2);
    result_->hide();
    column->addWidget(result_);
    // The answers stand left of Forrige, and Tab comes to them first in the
    // row, then to the choice under them; the grid of the chart's articles
    // is on the chart, after Start and Slutt.
    addArticleCells();
    setTabOrder(articleCells_.back(), answerButtons_.front());
    setTabOrder(answerButtons_.front(), answerButtons_.back());
    setTabOrder(answerButtons_.back(), kindButtons_.front());
    setTabOrder(kindButtons_.front(), kindButtons_.back());
}

namespace {

// An article of the chart as the button that answers with it: drawn as its
// cell is, a thicker frame where it is lit, a dotted ring where it has the focus.
class ArticleCell final : public QPushButton {
public:
    ArticleCell(const layout::Control& control, QWidget* parent)
        : QPushButton(fromUtf8(control.caption), parent), fill_(toQColor(layout::fillColour(control.fill)))
    {
    }

    void setLit(bool lit)
    {
        setProperty("lit", lit); // for the tests, which read what the cell shows
        if (lit_ != lit) {
            lit_ = lit;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int edge = lit_ ? 2 : 1;
        painter.fillRect(rect(), Qt::black);
        painter.fillRect(rect().adjusted(edge, edge, -edge, -edge), isDown() ? fill_.darker(115) : fill_);
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(rect().adjusted(edge + 1, edge + 1, -edge - 1, -edge - 1), Qt::AlignLeft | Qt::AlignTop,
                         text());
        if (hasFocus()) {
            painter.setPen(QPen(Qt::black, 2, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect().adjusted(edge + 2, edge + 2, -edge - 3, -edge - 3));
        }
    }

private:
    QColor fill_;
    bool lit_ = false;
};

} // namespace

// Made with practice's panel, shown only while an article is asked. Each is
// named by its article, gender and case, as "dem" and "die" stand in
// several cells.
void FormWindow::addArticleCells()
{
    QWidget* before = buttons_[1]; // Slutt
    for (const layout::Control& control : layout::controls) {
        if (control.kind != layout::Kind::Article)
            continue;
        auto* cell = new ArticleCell(control, this);
        const QString name = fromUtf8(control.name);
        cell->setObjectName(QStringLiteral("cmd") + name.mid(3)); // lblMD, cmdMD
        cell->setProperty("cell", name);
        cell->setFont(chartFont(control.font));
        cell->setGeometry(placeOf(control));
        cell->setAccessibleName(fromUtf8(spoken::articleName(control, language_)));
        cell->installEventFilter(this);
        cell->hide();
        const std::size_t at = articleCells_.size();
        connect(cell, &QPushButton::clicked, this, [this, name, at] {
            cellAt_ = at;
            if (question_ && questionKind_ == practice::Kind::Artikkel)
                emit articleGiven(name);
        });
        setTabOrder(before, cell);
        before = cell;
        articleCells_.push_back(cell);
    }
}

void FormWindow::armArticleCells(bool asking)
{
    for (std::size_t i = 0; i < articleCells_.size(); ++i) {
        QPushButton* cell = articleCells_[i];
        // Tab stops at one cell of the grid, and leaves it with the next press.
        cell->setFocusPolicy(i == cellAt_ ? Qt::StrongFocus : Qt::ClickFocus);
        cell->setVisible(asking);
        if (asking)
            cell->raise();
        // Under its button, the label would be a second of the same name.
        findChild<QLabel*>(cell->property("cell").toString(), Qt::FindDirectChildrenOnly)->setVisible(!asking);
    }
}

// In the grid, the arrow keys go from cell to cell, four to a row, and
// stop at its edges; Enter answers, as Space does.
bool FormWindow::takeGridKey(QObject* watched, QKeyEvent* event)
{
    const auto cell = std::find(articleCells_.begin(), articleCells_.end(), watched);
    if (cell == articleCells_.end() || !plainKey(event))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        (*cell)->animateClick();
        return true;
    }
    constexpr int columns = 4;
    const int from = static_cast<int>(cell - articleCells_.begin());
    int to = from;
    if (key == Qt::Key_Left && from % columns != 0)
        to = from - 1;
    else if (key == Qt::Key_Right && from % columns != columns - 1)
        to = from + 1;
    else if (key == Qt::Key_Up)
        to = from - columns;
    else if (key == Qt::Key_Down)
        to = from + columns;
    else if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    if (to >= 0 && to < static_cast<int>(articleCells_.size()) && to != from) {
        cellAt_ = static_cast<std::size_t>(to);
        armArticleCells(true);
        articleCells_[cellAt_]->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// The article answered lights, framed, with its case's row heading and its
// gender's column heading, until the next sentence is asked.
void FormWindow::lightArticle(std::string_view name)
{
    const layout::Control* cell = layout::findControl(name);
    if (cell == nullptr)
        return;
    for (const layout::Control& control : layout::controls) {
        const bool heading
            = (control.kind == layout::Kind::CaseHeading && control.grammaticalCase == cell->grammaticalCase)
              || (control.kind == layout::Kind::GenderHeading && control.gender == cell->gender);
        if (&control != cell && !heading)
            continue;
        auto* label = findChild<QLabel*>(fromUtf8(control.name), Qt::FindDirectChildrenOnly);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(2);
        label->setMargin(0);
        label->setProperty("lit", true);
        lit_.push_back(label);
    }
    for (QPushButton* button : articleCells_)
        if (button->property("cell").toString() == fromUtf8(name))
            static_cast<ArticleCell*>(button)->setLit(true);
}

void FormWindow::unlight()
{
    for (QLabel* label : lit_) {
        const layout::Control* control = layout::findControl(label->objectName().toStdString());
        label->setFrameStyle(control->edge == layout::Edge::Box ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        label->setLineWidth(1);
        label->setMargin(1);
        label->setProperty("lit", false);
    }
    lit_.clear();
    for (QPushButton* button : articleCells_)
        static_cast<ArticleCell*>(button)->setLit(false);
}

// Its foot in its place in the row, growing upwards over the room where it
// needs more than the row.
void FormWindow::placePracticePanel()
{
    practiceLine_->setVisible(!practiceLine_->text().isEmpty());
    practicePanel_->setVisible(practiceOn_);
    if (!practiceOn_)
        return;
    const QRect foot = placeOf(layout::practicePanel);
    QLayout* column = practicePanel_->layout();
    column->activate();
    const int height = std::max(foot.height(), column->hasHeightForWidth() ? column->totalHeightForWidth(foot.width())
                                                                           : column->totalSizeHint().height());
    practicePanel_->setGeometry(foot.left(), foot.bottom() + 1 - height, foot.width(), height);
    practicePanel_->raise();
}

void FormWindow::togglePractice()
{
    practiceOn_ = !practiceOn_;
    practiceButton_->setChecked(practiceOn_);
    if (practicePanel_ == nullptr)
        addPracticePanel();
    placePracticePanel();
    emit practiceToggled(practiceOn_);
}

void FormWindow::answer(layout::Case given)
{
    if (question_)
        emit answerGiven(given);
}

void FormWindow::sayAfterSentence(const QString& said)
{
    pendingSay_ = said;
    QTimer::singleShot(afterSentence, this, [this, said] {
        if (pendingSay_ == said) {
            pendingSay_.clear();
            announceText(said);
        }
    });
}

void FormWindow::showPractice(const practice::News& news)
{
    if (!news.told)
        return;
    if (question_ != news.question) {
        question_ = news.question;
        for (std::size_t i = 0; i < labelCount; ++i)
            paintLessonLabel(static_cast<Label>(i));
    }
    questionKind_ = news.kind;
    if (news.gapped) {
        showGapped(*news.gapped);
    } else if (news.whole) {
        showWhole();
        onShow_.sayAgain(); // the sentence whole, with its case, once answered
        awaitEndOfStep();
    }
    if (practicePanel_ == nullptr) { // practice was never on: nothing to show
        if (!schedule_.inTick() && !inJump_) {
            hold();
            armTimer();
        }
        return;
    }
    const bool asksArticle = news.question && news.kind == practice::Kind::Artikkel;
    QWidget* focus = QApplication::focusWidget();
    const bool answering = std::find(answerButtons_.begin(), answerButtons_.end(), focus) != answerButtons_.end()
                           || std::find(articleCells_.begin(), articleCells_.end(), focus) != articleCells_.end();
    for (QPushButton* button : answerButtons_)
        button->setVisible(news.question && !asksArticle);
    if (news.off || news.reset) {
        pendingSay_.clear();
        practiceLine_->clear();
        result_->hide();
    }
    if (news.off || news.reset || (news.question && news.feedback.empty()))
        unlight();
    if (!news.cell.empty())
        lightArticle(news.cell);
    armArticleCells(asksArticle);
    if (news.question) {
        // A sentence's second article is asked after the first one's feedback.
        const QString question = fromUtf8(news.questionText);
        practiceLine_->setText(news.feedback.empty() ? question
                                                     : QStringLiteral("%1 %2").arg(fromUtf8(news.feedback), question));
        if (news.asked != 0 || !news.feedback.empty())
            sayAfterSentence(practiceLine_->text());
    } else if (!news.off && !news.reset) {
        practiceLine_->setText(fromUtf8(news.feedback));
        if (!news.feedback.empty())
            announceText(practiceLine_->text());
        if (news.score) {
            while (QLayoutItem* item = resultLayout_->takeAt(0)) {
                std::erase(buttons_, item->widget());
                delete item->widget();
                delete item;
            }
            auto* score = new QLabel(fromUtf8(news.score->text), result_);
            score->setObjectName(QStringLiteral("lblPoeng"));
            score->setFont(chartFont(layout::FontSize::Medium));
            score->setWordWrap(true);
            resultLayout_->addWidget(score);
            QWidget* before = kindButtons_.back();
            if (!news.score->missed.empty()) {
                auto* heading = new QLabel(fromUtf8(news.score->missedHeading), result_);
                heading->setFont(chartFont(layout::FontSize::Small));
                heading->setWordWrap(true);
                resultLayout_->addWidget(heading);
            }
            for (const int number : news.score->missed) {
                auto* missed
                    = new QPushButton(fromUtf8(lessonZones[static_cast<std::size_t>(number - 1)].sentence), result_);
                missed->setObjectName(QStringLiteral("cmdBom%1").arg(number));
                missed->setFont(chartFont(layout::FontSize::Small));
                missed->installEventFilter(this);
                connect(missed, &QPushButton::clicked, this,
                        [this, number] { jump([this, number] { emit sentenceAsked(number); }); });
                buttons_.push_back(missed);
                resultLayout_->addWidget(missed);
                setTabOrder(before, missed);
                before = missed;
            }
            result_->show();
            sayAfterSentence(fromUtf8(news.score->text));
        }
    }
    // A focus on an answer that goes returns to Øv, from where Tab reaches the next one.
    if (answering && !focus->isVisible())
        practiceButton_->setFocus();
    placePracticePanel();
    if (!schedule_.inTick() && !inJump_) {
        hold();
        armTimer();
    }
}

} // namespace sommerfugl
