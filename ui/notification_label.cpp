// SPDX-License-Identifier: GPL-3.0-or-later
#include "notification_label.h"

#include "form_window.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sommerfugl {

namespace {

class NotificationAccessible final : public QAccessibleWidget {
public:
    explicit NotificationAccessible(NotificationLabel* label) : QAccessibleWidget(label, QAccessible::Notification) { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const NotificationLabel*>(widget())->spokenName();
        return QAccessibleWidget::text(t);
    }
};

// Matched on the class name: the toolkit asks for an object's accessible as
// soon as the object exists, before any object name is set.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1StringView(NotificationLabel::staticMetaObject.className()))
        return new NotificationAccessible(static_cast<NotificationLabel*>(object));
    // A plain top-level widget would be a "filler"; this one is the program's window.
    if (className == QLatin1StringView(FormWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<FormWindow*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

NotificationLabel::NotificationLabel(QString restingName, QWidget* parent)
    : QLabel(parent), restingName_(std::move(restingName))
{
}

void NotificationLabel::setTexts(const QString& shown, const QString& spoken)
{
    // Said before shown: the toolkit reports the new name as the text changes.
    spoken_ = shown.isEmpty() ? QString() : spoken;
    setText(shown);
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
    if (spoken_ != spoken) {
        spoken_ = spoken;
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    announce();
}

void installAccessibleFactories() { QAccessible::installFactory(accessibleFor); }

} // namespace sommerfugl
