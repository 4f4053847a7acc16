#include "platform/ui/AltLetters.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace ui {

QChar altLetterOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

bool isExitCaption(const QString& text)
{
    const QString caption = QString(text).remove(QLatin1Char('&')).trimmed();
    return caption.startsWith(QLatin1String("Exit"), Qt::CaseInsensitive)
           || caption.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0;
}

namespace {

bool usableLetter(QChar c, const QSet<QChar>& taken)
{
    return c.isLetterOrNumber() && c.unicode() < 128 && !taken.contains(c.toUpper());
}

// Where in caption its Alt letter goes: a word's first letter that no other
// control takes (pass 0), else any letter not taken (pass 1), else, with more
// controls than letters, a letter shared with another (pass 2); -1 for none.
qsizetype letterAt(const QString& caption, const QSet<QChar>& taken, int pass)
{
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
        if (pass == 0 ? wordStart && usableLetter(c, taken)
            : pass == 1 ? usableLetter(c, taken)
                        : c.isLetterOrNumber() && c.unicode() < 128)
            return i;
    }
    return -1;
}

constexpr const char* kCaptionIsData = "vqCaptionIsData";

// Gives each caption without a letter one, in passes, so that a word start
// free for a later caption is not spent on an earlier one's second word;
// shared says whether a caption left over may share a letter.
void assign(QList<std::pair<QString, std::function<void(const QString&)>>>& captions, QSet<QChar>& taken,
            bool shared)
{
    QList<bool> done(captions.size(), false);
    for (int pass = 0; pass < 3; ++pass)
        for (int k = 0; k < captions.size(); ++k) {
            if (done[k])
                continue;
            const QString& caption = captions[k].first;
            const qsizetype at = pass == 0 ? [&] {
                // A caption's first word first.
                for (qsizetype i = 0; i < caption.size(); ++i)
                    if (caption[i].isLetterOrNumber())
                        return usableLetter(caption[i], taken) ? i : qsizetype(-1);
                return qsizetype(-1);
            }()
                                           : letterAt(caption, taken, pass == 1 ? 0 : 1);
            if (at < 0)
                continue;
            done[k] = true;
            taken.insert(caption[at].toUpper());
            captions[k].second(caption.left(at) + QLatin1Char('&') + caption.mid(at));
        }
    for (int k = 0; k < captions.size() && shared; ++k)
        if (!done[k])
            if (const qsizetype at = letterAt(captions[k].first, taken, 2); at >= 0)
                captions[k].second(captions[k].first.left(at) + QLatin1Char('&') + captions[k].first.mid(at));
}

} // namespace

QString letterCaptionOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w); l && l->buddy())
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return QString();
}

void giveAltLetters(QWidget* window)
{
    if (!window)
        return;
    QSet<QChar> taken;
    // Inside the main window its menu bar's letters are taken already.
    if (auto* main = qobject_cast<QMainWindow*>(window->window()); main && main != window)
        for (QAction* a : main->menuBar()->actions())
            if (const QChar c = altLetterOf(a->text()); !c.isNull() && a->isVisible())
                taken.insert(c);
    QList<std::pair<QString, std::function<void(const QString&)>>> without;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString text = letterCaptionOf(w);
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (const QChar c = altLetterOf(t->tabText(i)); !c.isNull())
                    taken.insert(c);
            continue;
        }
        if (qobject_cast<QPushButton*>(w) && isExitCaption(text))
            taken.insert(QLatin1Char('X'));
        // Hidden ones count too: what a tab or a mode shows later keeps its letter.
        if (const QChar c = altLetterOf(text); !c.isNull()) {
            taken.insert(c);
        } else if (auto* p = qobject_cast<QPushButton*>(w); p && !p->text().trimmed().isEmpty()
                                                            && !p->text().contains(QLatin1Char('&')) && !p->isCheckable()
                                                            && !p->property(kCaptionIsData).toBool()) {
            // Hidden ones too: a button shown later has its letter ready.
            QPointer<QPushButton> button(p);
            without.append({p->text(), [button](const QString& t) {
                                if (button)
                                    button->setText(t);
                            }});
        }
    }
    assign(without, taken, false);
}

void markCaptionAsData(QWidget* button)
{
    if (button)
        button->setProperty(kCaptionIsData, true);
}

void giveAltLetters(const QList<QAction*>& entries)
{
    QSet<QChar> taken;
    QList<std::pair<QString, std::function<void(const QString&)>>> without;
    for (QAction* a : entries) {
        if (!a->isVisible() || a->isSeparator() || a->text().trimmed().isEmpty())
            continue;
        if (const QChar c = altLetterOf(a->text()); !c.isNull())
            taken.insert(c);
        else if (!a->text().contains(QLatin1Char('&')))
            without.append({a->text(), [a](const QString& t) { a->setText(t); }});
    }
    assign(without, taken, true);
}

} // namespace ui
