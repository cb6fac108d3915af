// The hidden diagnostic area of the main window: entered by a letter typed on the volume button.
#pragma once

#include <QChar>
#include <QObject>
#include <functional>

struct Zustand;
class MainDisplay;
class Texte;
class Dialogs;
class FontFit;
class QMainWindow;
class QSize;
class Tick;
namespace Ui {
class TForm1;
}

class DiagnosticView : public QObject {
    Q_OBJECT

public:
    // Capital letters typed on the focused volume button: the full view and the wide view.
    static constexpr char kFullViewLetter = 'D';
    static constexpr char kWidthLetter = 'B';

    // `fit` scales the designed sizes of the views to the desktop's font.
    DiagnosticView(const Zustand& zustand, Ui::TForm1& form, FontFit& fit, MainDisplay& display,
                   const Texte& texte, Dialogs& dialogs, Tick& tick, QMainWindow& window,
                   std::function<void()> showSettings);

    void BitBtn1KeyPress(QChar key);
    void Button8Click();
    void TrackBar3Change();
    void Button3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setClientSize(const QSize& designed);

    const Zustand& z_;
    Ui::TForm1& form_;
    FontFit& fit_;
    MainDisplay& display_;
    const Texte& texte_;
    Dialogs& dialogs_;
    Tick& tick_;
    QMainWindow& window_;
    std::function<void()> showSettings_;
};
