// SPDX-License-Identifier: GPL-3.0-or-later
#include "notification_label.h"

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

} // namespace

NotificationLabel::NotificationLabel(QString restingName, QWidget* parent)
    : QLabel(parent), restingName_(std::move(restingName))
{
}

void NotificationLabel::announce()
{
    // Hidden and shown within one turn of the event loop: nothing flickers,
    // and the toolkit reports the showing to assistive technology.
    hide();
    show();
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
