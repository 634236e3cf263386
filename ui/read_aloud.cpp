// SPDX-License-Identifier: GPL-3.0-or-later
#include "read_aloud.h"

#include "spoken_sentences.h"

#include <QThread>

// Set by the build where Qt's text-to-speech module is there.
#ifndef SOMMERFUGL_READ_ALOUD
#define SOMMERFUGL_READ_ALOUD 0
#endif

#if SOMMERFUGL_READ_ALOUD
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>
#endif

namespace sommerfugl {

namespace {

#if SOMMERFUGL_READ_ALOUD

// Runs on the voice's thread: speaks and silences through Qt's speech
// module, set up at its first use there.
class Voice final : public QObject {
public:
    void speak(const QString& text)
    {
        engine()->say(text);
        unfinished_ = true;
    }

    // Only while a sentence is being said, or was asked for and has not yet
    // begun (the service tells that it began a moment later): the module
    // silences every client of the speech service, a screen reader's speech
    // included.
    void silence()
    {
        if (speech_ == nullptr || !(unfinished_ || speech_->state() == QTextToSpeech::Speaking))
            return;
        speech_->stop();
        unfinished_ = false;
    }

    QTextToSpeech* engine()
    {
        if (speech_ != nullptr)
            return speech_;
        // Through speech-dispatcher where its plugin is installed: the
        // desktop's own speech service, which speaks for the screen reader too.
        const QString speechd = QStringLiteral("speechd");
        speech_ = QTextToSpeech::availableEngines().contains(speechd) ? new QTextToSpeech(speechd, this)
                                                                      : new QTextToSpeech(this);
        connect(speech_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            // Back to ready after speaking: said to its end. An error says nothing more.
            if (state == QTextToSpeech::Error || (state == QTextToSpeech::Ready && said_))
                unfinished_ = false;
            said_ = state == QTextToSpeech::Speaking;
        });
        // The lesson's language, whatever the desktop's own, in a voice of
        // that language where the service lists one.
        const std::string_view tag = spoken::lessonLanguage;
        const QLocale lesson(QString::fromLatin1(tag.data(), static_cast<qsizetype>(tag.size())));
        speech_->setLocale(lesson);
        if (speech_->voice().locale().language() != lesson.language()) {
            const QList<QVoice> voices = speech_->availableVoices();
            for (const QVoice& voice : voices) {
                if (voice.locale().language() == lesson.language()) {
                    speech_->setVoice(voice);
                    break;
                }
            }
        }
        return speech_;
    }

private:
    QTextToSpeech* speech_ = nullptr;
    bool unfinished_ = false; // a sentence asked for has not been said to its end
    bool said_ = false;       // the service was speaking until this change of state
};
#else
// A build without the speech module has a voice that says nothing.
class Voice final : public QObject {
public:
    void speak(const QString&) { }
    void silence() { }
    void engine() { }
};
#endif

} // namespace

bool ReadAloud::available() { return SOMMERFUGL_READ_ALOUD != 0; }

ReadAloud::ReadAloud(QObject* parent) : QObject(parent) { }

ReadAloud::~ReadAloud()
{
    if (thread_ == nullptr)
        return;
    // Nothing goes on being said once the program has ended: the silence is
    // waited for, since a thread that ends drops what it was still to do.
    auto* voice = static_cast<Voice*>(voice_);
    QMetaObject::invokeMethod(
        voice, [voice] { voice->silence(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

void ReadAloud::setOn(bool on)
{
    if (!available())
        return;
    if (!on)
        stop();
    on_ = on;
    if (!on_ || thread_ != nullptr)
        return;
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("read aloud"));
    auto* voice = new Voice;
    voice->moveToThread(thread_);
    connect(thread_, &QThread::finished, voice, &QObject::deleteLater);
    voice_ = voice;
    thread_->start();
    // The service is reached now, so that the next sentence comes on time.
    QMetaObject::invokeMethod(
        voice, [voice] { voice->engine(); }, Qt::QueuedConnection);
}

void ReadAloud::say(const QString& text)
{
    if (!on_ || text.isEmpty())
        return;
    auto* voice = static_cast<Voice*>(voice_);
    QMetaObject::invokeMethod(
        voice, [voice, text] { voice->speak(text); }, Qt::QueuedConnection);
}

void ReadAloud::stop()
{
    if (voice_ == nullptr)
        return;
    auto* voice = static_cast<Voice*>(voice_);
    // In order with what was asked before and after it.
    QMetaObject::invokeMethod(
        voice, [voice] { voice->silence(); }, Qt::QueuedConnection);
}

} // namespace sommerfugl
