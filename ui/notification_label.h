// SPDX-License-Identifier: GPL-3.0-or-later
// A label whose new texts a screen reader reads out by itself. To assistive
// technology it is a notification, named by its text, with its description
// (the case of the sentence) said after it; each time it has something new to
// say it is hidden and shown again, and a screen reader presents a
// notification that appears.
#pragma once

#include <QLabel>
#include <QString>

class QAccessibleInterface;

namespace sommerfugl {

class NotificationLabel final : public QLabel {
    Q_OBJECT

public:
    // restingName: what the label is called while its text is empty.
    NotificationLabel(QString restingName, QWidget* parent);

    // The name assistive technology reads: the text, or the resting name.
    QString spokenName() const { return text().isEmpty() ? restingName_ : text(); }

    // Presents the text and description as they are now as a notification.
    void announce();

private:
    QString restingName_;
};

// What assistive technology sees of a NotificationLabel: a notification.
// A factory for QAccessible::installFactory, installed before the first
// label is made; it answers for no other class.
QAccessibleInterface* notificationAccessible(const QString& className, QObject* object);

} // namespace sommerfugl
