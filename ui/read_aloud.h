// SPDX-License-Identifier: GPL-3.0-or-later
// Read aloud: each new sentence said once by the desktop's speech service,
// in a German voice, for every learner who wants to hear the lesson, apart
// from any screen reader. Off until it is turned on; nothing is remembered.
#pragma once

#include <QObject>
#include <QString>

class QThread;

namespace sommerfugl {

class ReadAloud final : public QObject {
    Q_OBJECT

public:
    explicit ReadAloud(QObject* parent);
    ~ReadAloud() override;

    // Whether this build can speak at all: it is built without Qt's
    // text-to-speech module where that module is missing.
    static bool available();

    bool isOn() const { return on_; }
    // Turning it off silences what is being said.
    void setOn(bool on);

    // Says a text if read aloud is on, after what is being said.
    void say(const QString& text);
    // Silences what is being said.
    void stop();

private:
    bool on_ = false;
    // The voice lives on a thread of its own: the speech service takes
    // seconds to list its voices when it is first reached, and the flight
    // must not stand still meanwhile. Made when read aloud is first turned
    // on, so that a learner who never turns it on never wakes the service.
    QThread* thread_ = nullptr;
    QObject* voice_ = nullptr;
};

} // namespace sommerfugl
