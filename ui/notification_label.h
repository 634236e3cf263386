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
    // restingName: what the label is called while its text is empty;
    // learnersLanguage: the tag of the learner's standard ("nb-NO", "nn-NO").
    NotificationLabel(QString restingName, QString learnersLanguage, QWidget* parent);

    // The name assistive technology reads: what is said for the text, or
    // the resting name while there is none.
    QString spokenName() const { return spoken_.isEmpty() ? restingName_ : spoken_; }

    // Shows a sentence of the lesson and gives what a voice says for it (the
    // shown text where the two are alike); an empty text is said by the
    // resting name.
    void setTexts(const QString& shown, const QString& spoken);

    // The language of what it says, as a BCP 47 tag: German for a sentence
    // of the lesson, Norwegian, the learners' own, for anything else.
    QString spokenLanguage() const;

    // Presents the text and description as they are now as a notification.
    void announce();

    // Presents news that is heard and not shown: the label is named by it.
    void say(const QString& spoken);

private:
    QString restingName_;
    QString learnersLanguage_;
    QString spoken_;
    bool german_ = false;
};

// What assistive technology sees of a NotificationLabel: a notification.
// A factory for QAccessible::installFactory, installed before the first
// label is made; it answers for no other class.
QAccessibleInterface* notificationAccessible(const QString& className, QObject* object);

} // namespace sommerfugl
