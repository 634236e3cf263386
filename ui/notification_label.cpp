// SPDX-License-Identifier: GPL-3.0-or-later
#include "notification_label.h"

#include "spoken_sentences.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sommerfugl {

namespace {

// Its text, as said, is offered as text too, with the language it is in as
// a text attribute: the toolkit has no language for a single object, and a
// screen reader that switches voices reads it from there.
class NotificationAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit NotificationAccessible(NotificationLabel* label) : QAccessibleWidget(label, QAccessible::Notification) { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return label()->spokenName();
        return QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return label()->spokenName().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(label()->spokenName().size()); }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QStringLiteral("language:%1;").arg(label()->spokenLanguage());
    }

    // Read only, with no caret and no selection.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }

private:
    const NotificationLabel* label() const { return static_cast<const NotificationLabel*>(widget()); }
};

} // namespace

NotificationLabel::NotificationLabel(QString restingName, QString learnersLanguage, QWidget* parent)
    : QLabel(parent), restingName_(std::move(restingName)), learnersLanguage_(std::move(learnersLanguage))
{
}

void NotificationLabel::setTexts(const QString& shown, const QString& spoken)
{
    // Said before shown: the toolkit reports the new name as the text changes.
    spoken_ = shown.isEmpty() ? QString() : spoken;
    german_ = !shown.isEmpty();
    setText(shown);
}

QString NotificationLabel::spokenLanguage() const
{
    if (!german_)
        return learnersLanguage_;
    return QString::fromLatin1(spoken::lessonLanguage.data(), static_cast<qsizetype>(spoken::lessonLanguage.size()));
}

void NotificationLabel::announce()
{
    // Hidden and shown within one turn of the event loop: nothing flickers,
    // and the toolkit reports the showing to assistive technology.
    hide();
    show();
}

void NotificationLabel::say(const QString& spoken)
{
    german_ = false;
    if (spoken_ != spoken) {
        spoken_ = spoken;
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    announce();
}

// Matched on the class name: the toolkit asks for an object's accessible as
// soon as the object exists, before any object name is set.
QAccessibleInterface* notificationAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1StringView(NotificationLabel::staticMetaObject.className()))
        return new NotificationAccessible(static_cast<NotificationLabel*>(object));
    return nullptr;
}

} // namespace sommerfugl
