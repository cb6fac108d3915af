// The position bar's value in ms and its range from 0 to a maximum, held by a slider's rules.
#pragma once

#include <QObject>
#include <QtGlobal>

// A value is held to the range, a lowered maximum pulls the value down with it, and only a real
// change of the value notifies. A user's move is told apart, so it never has to be guessed from a
// change.
class PositionBar : public QObject {
    Q_OBJECT

public:
    // A position in ms as the bar holds it: an int, so a longer recording ends at its limit.
    static int valueFor(qint64 ms);

    int value() const { return value_; }
    int maximum() const { return maximum_; }
    void setValue(int value);
    void setMaximum(int maximum);
    // The user moved the bar (a drag or a key on it): the value as setValue holds it, and then
    // movedByUser, also when the value stayed.
    void moveByUser(int value);

signals:
    void valueChanged(int value);
    void movedByUser(int value);
    void maximumChanged(int maximum);

private:
    int value_ = 0;
    int maximum_ = 0;
};
