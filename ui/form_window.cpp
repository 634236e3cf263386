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
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace sommerfugl {

namespace {

QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QRect toQRect(const layout::PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QRect placeOf(const layout::Control& control) { return toQRect(layout::pixelRect(control)); }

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
    setFixedSize(layout::pixelEdge(layout::clientWidth), layout::pixelEdge(layout::clientHeight));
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
            connect(start, &QPushButton::clicked, this, [this] { readAloud_->stop(); });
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
    if (event->type() == QEvent::KeyPress && std::find(buttons_.begin(), buttons_.end(), watched) != buttons_.end()) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        // Enter presses the focused button, as Space does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QPushButton*>(watched)->animateClick();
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
    readAloud_->stop(); // what was being said belongs to the sentence left
    // The flight sets the pace of the moment it goes to; held, it stays held there.
    schedule_.beginJump();
    if (next)
        emit nextSentenceAsked();
    else
        emit previousSentenceAsked();
    schedule_.endJump();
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
    const int key = event->key();
    if (!plainKey(event) || (key != words::pauseKey && key != words::readAloudKey)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (key == words::pauseKey)
        togglePause();
    else
        toggleReadAloud();
}

void FormWindow::togglePause()
{
    // The schedule keeps what was left of the period, so the flight goes on
    // at the pace it had, with no tick lost and none bunched.
    if (schedule_.paused())
        schedule_.resume(clockNow());
    else if (schedule_.running())
        schedule_.pause(clockNow());
    else
        return;
    armTimer();
    announceNews(schedule_.paused() ? words::paused : words::resumed);
}

void FormWindow::toggleReadAloud()
{
    if (!ReadAloud::available()) {
        announceNews(words::readAloudMissing);
        return;
    }
    readAloud_->setOn(!readAloud_->isOn());
    announceNews(readAloud_->isOn() ? words::readAloudOn : words::readAloudOff);
}

void FormWindow::announceNews(std::string_view news)
{
    if (news_ == nullptr) {
        news_ = new NotificationLabel(text(news), text(words::languageTag), this);
        news_->setObjectName(QStringLiteral("lblVarsel"));
        news_->setGeometry(QRect()); // heard, never seen
        news_->hide();
    }
    news_->say(text(news));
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
    // The message is named by the sentence as it is said, not as it is shown.
    lblMelding_->setTexts(fromUtf8(text), fromUtf8(spoken::spokenForm(text)));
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
    readAloud_->say(fromUtf8(news->spoken));
}

void FormWindow::setBackColour(Label label, Colour colour)
{
    if (!onShow_.setBackColour(label, colour))
        return;
    QLabel* target = lessonLabels_[labelIndex(label)];
    paintBackground(target, colour);
    // What a screen reader says of a lit label, since colour alone reaches none.
    const QString description = text(spoken::caseWord(colour));
    if (target->accessibleDescription() != description)
        target->setAccessibleDescription(description); // reported by the toolkit
    if (label == Label::lblMelding)
        awaitEndOfStep(); // the case that the sentence is spoken with
}

std::chrono::nanoseconds FormWindow::clockNow() const { return std::chrono::nanoseconds(clock_.nsecsElapsed()); }

void FormWindow::setTimerInterval(int milliseconds)
{
    schedule_.setInterval(clockNow(), TickSchedule::Period(milliseconds));
    if (!schedule_.inTick()) // a tick arms the timer once it has run
        armTimer();
}

void FormWindow::onTimer()
{
    schedule_.fired(clockNow());
    emit timerFired();
    schedule_.ticked();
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

} // namespace sommerfugl
