#include "form_window.h"

#include "colours.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace sommerfugl {

namespace {

QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QRect toQRect(const layout::PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

Colour fillColour(layout::Fill fill)
{
    switch (fill) {
    case layout::Fill::Akkusativ: return clrAkkusativ;
    case layout::Fill::Dativ: return clrDativ;
    case layout::Fill::Nominativ: return clrNominativ;
    case layout::Fill::Neutral: break;
    }
    return clrNeutral;
}

std::optional<Label> lessonLabelNamed(std::string_view name)
{
    for (std::size_t i = 0; i < labelCount; ++i)
        if (labelNames[i] == name)
            return static_cast<Label>(i);
    return std::nullopt;
}

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// What a screen reader says of a lit label, since colour alone reaches none.
QString caseName(Colour colour)
{
    if (colour == clrDativ)
        return QStringLiteral("Dativ");
    if (colour == clrAkkusativ)
        return QStringLiteral("Akkusativ");
    return QString();
}

// The message box is named by what it says; empty, by what it is.
QString messageName(const QString& caption) { return caption.isEmpty() ? QStringLiteral("Melding") : caption; }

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

FormWindow::FormWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSommerfugl"));
    setWindowTitle(QStringLiteral("Vekselspreposisjonene"));
    setFixedSize(layout::pixelEdge(layout::clientWidth), layout::pixelEdge(layout::clientHeight));
    paintBackground(this, clrWhite);
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent covers every pixel it is asked for

    scene_ = QImage(QStringLiteral(":/assets/scene.bmp"));
    for (std::size_t i = 0; i < frames_.size(); ++i)
        frames_[i] = QImage(QStringLiteral(":/assets/fly%1.bmp").arg(i + 1));

    for (const layout::ButtonPlace& place : layout::buttons) {
        auto* button = new QPushButton(fromUtf8(place.caption), this);
        button->setObjectName(fromUtf8(place.name));
        button->setFont(chartFont(layout::FontSize::Medium));
        button->setGeometry(toQRect(layout::pixelRect(place.left, place.top, place.width, place.height)));
        button->installEventFilter(this);
        button->setAccessibleName(fromUtf8(place.caption));
        (place.name == "cmdStart" ? cmdStart_ : cmdAvslutt_) = button;
    }
    cmdStart_->setAccessibleDescription(QStringLiteral("Starter flyturen på nytt fra begynnelsen"));
    cmdAvslutt_->setAccessibleDescription(QStringLiteral("Avslutter programmet"));
    setTabOrder(cmdStart_, cmdAvslutt_);
    connect(cmdStart_, &QPushButton::clicked, this, &FormWindow::startClicked);
    connect(cmdAvslutt_, &QPushButton::clicked, this, &FormWindow::sluttClicked);

    for (const auto& place : layout::prepositions)
        addLabel(place);
    for (const auto& place : layout::nouns)
        addLabel(place);
    for (const auto& place : layout::caseHeadings)
        addLabel(place);
    for (const auto& place : layout::articles)
        addLabel(place);
    for (const auto& place : layout::genders)
        addLabel(place);
    // The message box reaches a little into the first row of prepositions;
    // it stays in front so that its frame is whole.
    QLabel* message = addLabel(layout::message);
    message->setWordWrap(true);
    message->raise();

    imgFly_ = new QLabel(this);
    imgFly_->setObjectName(QStringLiteral("imgFly"));
    imgFly_->setAccessibleName(QStringLiteral("Sommerfugl"));
    imgFly_->setAttribute(Qt::WA_OpaquePaintEvent); // its white covers the room behind it
    imgFly_->hide(); // no picture until the first tick
    placeButterfly();
    imgFly_->raise();

    tmrFly_.setObjectName(QStringLiteral("tmrFly"));
    tmrFly_.setTimerType(Qt::PreciseTimer);
    tmrFly_.setSingleShot(true); // armed afresh for each tick's deadline
    connect(&tmrFly_, &QTimer::timeout, this, &FormWindow::onTimer);
    clock_.start();
    cmdStart_->setFocus();
}

QLabel* FormWindow::addLabel(const layout::LabelPlace& place)
{
    auto* label = new QLabel(fromUtf8(place.caption), this);
    label->setObjectName(fromUtf8(place.name));
    label->setFont(chartFont(place.font));
    label->setGeometry(toQRect(layout::pixelRect(place.left, place.top, place.width, place.height)));
    label->setAlignment((place.align == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    if (place.border)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setIndent(0);
    label->setMargin(1);
    label->setAutoFillBackground(true);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(place.name == "lblMelding" ? messageName(QString()) : fromUtf8(place.caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    paintBackground(label, fillColour(place.fill));
    if (const auto lesson = lessonLabelNamed(place.name))
        lessonLabels_[labelIndex(*lesson)] = label;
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
    if (frameOnShow_ != 0)
        imgFly_->setPixmap(framesOnScreen_[static_cast<std::size_t>(frameOnShow_) - 1]);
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

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter presses the focused button, as Space does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == cmdStart_ || watched == cmdAvslutt_)) {
            static_cast<QPushButton*>(watched)->animateClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::setWindowTop(int twips)
{
    if (isWindow())
        move(x(), layout::pixelEdge(twips));
}

void FormWindow::placeButterfly()
{
    const QPoint at(layout::pixelEdge(imageLeft_), layout::pixelEdge(imageTop_));
    if (imgFly_->pos() != at)
        imgFly_->move(at);
}

void FormWindow::setImageLeft(float twips)
{
    imageLeft_ = twips;
    placeButterfly();
}

void FormWindow::setImageTop(float twips)
{
    imageTop_ = twips;
    placeButterfly();
}

void FormWindow::showFrame(Frame frame)
{
    matchPicturesToScreen();
    frameOnShow_ = static_cast<int>(frame);
    const std::size_t index = static_cast<std::size_t>(frame) - 1;
    imgFly_->setPixmap(framesOnScreen_[index]);
    imgFly_->resize(frames_[index].size());
    if (imgFly_->isHidden())
        imgFly_->show();
}

void FormWindow::setCaption(Label label, std::string_view text)
{
    QLabel* target = lessonLabels_[labelIndex(label)];
    if (QAnyStringView::equal(target->text(), QUtf8StringView(text.data(), static_cast<qsizetype>(text.size()))))
        return;
    const QString caption = fromUtf8(text);
    target->setText(caption);
    // The label has a name of its own, so the toolkit does not announce the
    // new text: the program does, so that a screen reader reads each sentence.
    target->setAccessibleName(label == Label::lblMelding ? messageName(caption) : caption);
    announce(target, QAccessible::NameChanged);
}

void FormWindow::announce(QLabel* label, QAccessible::Event change)
{
    QAccessibleEvent event(label, change);
    QAccessible::updateAccessibility(&event); // reaches a screen reader while one listens
    emit announced(label->objectName(), change);
}

void FormWindow::setBackColour(Label label, Colour colour)
{
    QLabel* target = lessonLabels_[labelIndex(label)];
    if (target->palette().color(QPalette::Window) == toQColor(colour))
        return;
    paintBackground(target, colour);
    const QString description = caseName(colour);
    if (target->accessibleDescription() != description) {
        target->setAccessibleDescription(description);
        announce(target, QAccessible::DescriptionChanged);
    }
}

std::chrono::nanoseconds FormWindow::clockNow() const { return std::chrono::nanoseconds(clock_.nsecsElapsed()); }

void FormWindow::setTimerInterval(int milliseconds)
{
    const TickSchedule::Period period(milliseconds);
    if (inTick_) {
        // A tick changed the pace: it holds from the tick after this one.
        schedule_.setPeriod(period);
        return;
    }
    // Start: the schedule begins again from now.
    schedule_.start(clockNow(), period);
    armTimer();
}

void FormWindow::onTimer()
{
    schedule_.fired(clockNow());
    inTick_ = true;
    emit timerFired();
    inTick_ = false;
    if (!schedule_.running())
        return;
    schedule_.ticked();
    armTimer();
}

void FormWindow::armTimer()
{
    if (!schedule_.running()) {
        tmrFly_.stop();
        return;
    }
    // Whole milliseconds, rounded up: the tick never comes before it is due.
    const auto wait = schedule_.due() - clockNow();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
    tmrFly_.start(std::max<std::chrono::milliseconds::rep>(0, ms.count()));
}

void FormWindow::endProgram()
{
    schedule_.stop();
    tmrFly_.stop();
    close();
    QCoreApplication::exit(0);
}

} // namespace sommerfugl
