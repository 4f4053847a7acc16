#pragma once
// What the long registers share to show their first screen while the rest
// arrives: the cutting of a period into parts of whole days, and the timer
// that reads the parts after the first on later turns of the event loop.
#include <QDateTime>
#include <QString>

#include <climits>
#include <functional>

class QObject;
class QTimer;

namespace reports {

// The pause before the second part: the first screen is painted and the
// clerk's first keys are seen before the rest is read.
constexpr int kFirstScreenPauseMs = 200;

// A period [next, end) read a few whole days at a time. Each part ends at
// midnight, so no day is split; it is as many days as the rows asked for
// took so far, and an empty part makes the next one look further.
struct DayParts {
    QDateTime next, end;
    int days = 1;
    double rowsPerDay = 0;

    bool more() const { return next < end; }
    // Where the next part ends for `want` more rows (INT_MAX: the end).
    QDateTime partEnd(int want) const;
    // Notes the part [next, to) that brought n rows and moves past it.
    void passed(const QDateTime& to, int n);
};

// Calls step() on later turns of the event loop, the first after the pause,
// then one a turn, until it returns false. A database error stops the
// reading; its text is shown once and logged under `where`.
class PartReader {
public:
    PartReader(QObject* owner, const QString& where, std::function<bool()> step);
    void start(int pauseMs = kFirstScreenPauseMs);
    void stop();
    bool active() const;

private:
    void turn();
    QTimer* m_timer;
    QString m_where;
    std::function<bool()> m_step;
};

} // namespace reports
