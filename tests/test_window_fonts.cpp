// The windows in the desktop's font: at the design font every place holds; in wider fonts, larger
// sizes and scaled screens every caption shows whole and the arrangement is kept.
#include "app/Horchwerk.h"
#include "support/DesignFont.h"
#include "support/FakeDialogs.h"
#include "support/FakeHotkeys.h"
#include "support/FakePlayer.h"
#include "support/FakeSerialLines.h"
#include "support/FakeVolumeProgram.h"
#include "ui/DiagnosticView.h"
#include "ui/FontFit.h"
#include "ui/MainWindow.h"
#include "ui/SettingsWindow.h"
#include "ui_TForm1.h"
#include "ui_TForm2.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>

// Each font and scale needs a process of its own: fontconfig, the font resolution and the scale
// factor are read once at start. The suite starts itself once per row in probe mode (this
// variable set), where it opens the program's windows and prints every fault it finds.
static const char* const kProbe = "HORCH_FONT_PROBE";

namespace {

// The family that fontconfig is to give for the desktop's sans serif, empty for the design font
// set directly; the desktop's point size; where screenshots go, if anywhere.
struct ProbeOrder {
    // The parent test sets these for the probe process; an unset HORCH_FONT_POINTS reads as 0.
    QString family = qEnvironmentVariable("HORCH_FONT_FAMILY");
    double points = qEnvironmentVariable("HORCH_FONT_POINTS").toDouble();
    QString shots = qEnvironmentVariable("HORCH_FONT_SHOTS");
};

// Includes the system's fonts.conf, then for each of three generic sans names prepends the family
// with a strong binding. That way the application's default font resolves to it, which probe()
// then checks through QFontInfo.
QString fontconfigFile(const QString& family) {
    QString matches;
    for (const char* generic : {"sans-serif", "Sans Serif", "sans"})
        matches +=
            QStringLiteral("<match target=\"pattern\"><test qual=\"any\" name=\"family\">"
                           "<string>%1</string></test><edit name=\"family\" mode=\"prepend\" "
                           "binding=\"strong\"><string>%2</string></edit></match>\n")
                .arg(QLatin1String(generic), family);
    return QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                          "<fontconfig>\n<include ignore_missing=\"yes\">/etc/fonts/fonts.conf"
                          "</include>\n%1</fontconfig>\n")
        .arg(matches);
}

// Only the end is trimmed; leading spaces still count toward a label's width.
QString withoutTrailingSpace(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The controls placed on a form: children of the form and of its group boxes and containers.
QList<QWidget*> placedControls(QWidget& parent) {
    QList<QWidget*> found;
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Separate windows parented to the form are no placed controls.
        if (!widget || widget->isWindow())
            continue;
        found << widget;
        // Only group boxes and widgets whose class is exactly QWidget are descended into.
        // Subclasses such as spin boxes or combo boxes keep their inner children out of the list.
        if (qobject_cast<QGroupBox*>(widget) || widget->metaObject() == &QWidget::staticMetaObject)
            found << placedControls(*widget);
    }
    return found;
}

// Finds the faults of one window against the places of its design.
class WindowCheck {
public:
    WindowCheck(QString window, QStringList& faults)
        : window_(std::move(window)), faults_(faults) {}

    void fault(const QWidget& control, const QString& what) {
        // Every fault reads "window/objectName: what", the line the probe prints after "FAULT".
        faults_ << QStringLiteral("%1/%2: %3").arg(window_, control.objectName(), what);
    }

    // The caption, or the shown text of a box, fits the room the control gives it.
    void captionShowsWhole(QWidget& control) {
        const QFontMetrics metrics = control.fontMetrics();
        const QSize has = control.size();
        QString text;
        int needWidth = 0;
        int room = has.width();
        // Each control type measures its need and its room its own way; types not matched here
        // keep an empty text and are not checked.
        if (auto* label = qobject_cast<QLabel*>(&control)) {
            text = withoutTrailingSpace(label->text());
            needWidth = metrics.horizontalAdvance(text);
            room = label->contentsRect().width();
            const int line = label->contentsRect().height();
            // A label is too low only when its size hint asks for more height than it has and one
            // line of its font is taller than its contents.
            if (!text.isEmpty() && label->sizeHint().height() > has.height() &&
                metrics.height() > line)
                fault(control, QStringLiteral("\"%1\" needs %2 px high, has %3")
                                   .arg(text)
                                   .arg(metrics.height())
                                   .arg(line));
        } else if (auto* box = qobject_cast<QGroupBox*>(&control)) {
            text = box->title().trimmed();
            // For a group box the whole minimum size hint, not just the title's advance, is set
            // against the box's full width.
            needWidth = box->minimumSizeHint().width();
        } else if (qobject_cast<QCheckBox*>(&control) || qobject_cast<QRadioButton*>(&control)) {
            text = static_cast<QAbstractButton&>(control).text();
            // The size hint includes the indicator, so the check or radio mark counts toward the
            // need.
            needWidth = control.sizeHint().width();
        } else if (auto* button = qobject_cast<QPushButton*>(&control)) {
            // A mnemonic's mark is drawn as the underline of the letter after it.
            text = button->text().trimmed().remove(QRegularExpression(QStringLiteral("&(?!&)")));
            // The 4 pixels are a margin added on top of the text's advance.
            needWidth = metrics.horizontalAdvance(text) + 4;
        } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
            text = combo->currentText();
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            needWidth = metrics.horizontalAdvance(text);
            // The room is the style's edit field of the combo, without the arrow.
            room = combo->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                        combo)
                       .width();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&control)) {
            text = spin->text();
            needWidth = metrics.horizontalAdvance(text);
            // The room is the width of the spin box's inner line edit.
            room = spin->findChild<QLineEdit*>()->width();
        }
        if (text.isEmpty())
            return;
        if (needWidth > room)
            fault(control,
                  QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needWidth).arg(room));
        // Labels had their height checked above; the others need one line of the font within their
        // whole height.
        if (!qobject_cast<QLabel*>(&control) && metrics.height() > has.height())
            fault(control, QStringLiteral("\"%1\" needs %2 px high, has %3")
                               .arg(text)
                               .arg(metrics.height())
                               .arg(has.height()));
    }

    // Siblings apart by design stay apart and keep their order across and down.
    void arrangementKept(const QHash<QString, QRect>& design, const QList<QWidget*>& controls) {
        // Every ordered pair of siblings that are both in the design is checked, so a pair that
        // overlaps is reported from both sides. For example, if a is designed at x 10–40 and b
        // from 50, and after fitting a reaches 55, then a is "no longer left of" b.
        for (QWidget* a : controls)
            for (QWidget* b : controls) {
                if (a == b || a->parentWidget() != b->parentWidget() ||
                    !design.contains(a->objectName()) || !design.contains(b->objectName()))
                    continue;
                const QRect da = design[a->objectName()];
                const QRect db = design[b->objectName()];
                const QRect ra = a->geometry();
                const QRect rb = b->geometry();
                if (!da.intersects(db) && ra.intersects(rb))
                    fault(*a, QStringLiteral("overlaps %1").arg(b->objectName()));
                if (da.right() < db.left() && !(ra.right() < rb.left()))
                    fault(*a, QStringLiteral("no longer left of %1").arg(b->objectName()));
                if (da.bottom() < db.top() && !(ra.bottom() < rb.top()))
                    fault(*a, QStringLiteral("no longer above %1").arg(b->objectName()));
            }
    }

    // Every control that the designed view showed is inside the view as shown.
    void viewHoldsItsControls(const QHash<QString, QRect>& design, const QList<QWidget*>& controls,
                              const QRect& designedView, const QRect& view) {
        for (QWidget* control : controls) {
            // Controls not in the design get an empty rectangle here.
            const QRect designed = design.value(control->objectName());
            if (!control->isVisibleTo(control->window()) ||
                control->parentWidget() != controls.front()->parentWidget() ||
                !designedView.contains(designed))
                continue;
            if (!view.contains(control->geometry()))
                fault(
                    *control,
                    QStringLiteral("outside the view %1x%2").arg(view.width()).arg(view.height()));
        }
    }

    void placesAsDesigned(const QHash<QString, QRect>& design, const QList<QWidget*>& controls) {
        // Needs exact equality of geometry, so any moved pixel is a fault.
        for (QWidget* control : controls)
            if (design.contains(control->objectName()) &&
                control->geometry() != design[control->objectName()])
                fault(*control, QStringLiteral("moved from its designed place"));
    }

private:
    QString window_;
    QStringList& faults_;
};

QHash<QString, QRect> designOf(QWidget& form) {
    QHash<QString, QRect> design;
    // QHash::insert replaces, so two controls of one name leave the later one's place.
    for (QWidget* control : placedControls(form))
        design.insert(control->objectName(), control->geometry());
    return design;
}

// Each column's heading shows whole.
void checkHeadings(WindowCheck& check, QTreeWidget& rows) {
    const QHeaderView& header = *rows.header();
    const QFontMetrics metrics = header.fontMetrics();
    for (int column = 0; column < rows.columnCount(); ++column) {
        const QString text = rows.headerItem()->text(column);
        // The heading's advance is set against the width the header gives its section.
        if (metrics.horizontalAdvance(text) > header.sectionSize(column))
            check.fault(rows, QStringLiteral("the heading \"%1\" needs %2 px, has %3")
                                  .arg(text)
                                  .arg(metrics.horizontalAdvance(text))
                                  .arg(header.sectionSize(column)));
    }
}

// The program with its services faked, so it holds no key and opens no port of the machine.
std::unique_ptr<Horchwerk> startProgram(const QString& configFile) {
    // Each service is a fake, handed to the program whole through Services.
    Services services;
    services.player = std::make_unique<FakePlayer>();
    services.dialogs = std::make_unique<FakeDialogs>();
    services.shell = std::make_unique<FakeShell>();
    services.serial = std::make_unique<FakeSerialLines>();
    services.hotkeys = std::make_unique<FakeHotkeyService>();
    services.keys = std::make_unique<FakeKeyInjector>();
    services.volumeProgram = std::make_unique<FakeVolumeProgram>();
    return std::make_unique<Horchwerk>(std::move(services), QString(),
                                       SettingsStore::Locations{configFile, {}});
}

// The logo's caption is drawn into its picture, which cuts what does not fit: a cut caption has
// ink in the picture's last column.
void checkLogo(WindowCheck& check, const QLabel& logo) {
    // A single column with any ink (alpha above 0) makes one fault; the scan stops there.
    const QImage picture = logo.pixmap().toImage();
    for (int y = 0; y < picture.height(); ++y)
        if (qAlpha(picture.pixel(picture.width() - 1, y)) > 0) {
            check.fault(logo, QStringLiteral("the caption of the logo is cut"));
            return;
        }
}

void checkCaptions(WindowCheck& check, const QList<QWidget*>& controls, const QRect& view) {
    for (QWidget* control : controls) {
        const QWidget* top = control->window();
        // The control's rectangle in its window's coordinates, so controls nested in groups are
        // set against the same view as the others.
        const QRect onWindow(control->mapTo(top, QPoint(0, 0)), control->size());
        // Controls outside the view, such as those the compact window hides, are not checked.
        if (control->isVisibleTo(top) && view.intersects(onWindow))
            check.captionShowsWhole(*control);
    }
}

// The groups placed below "ok" by their own code: inside the window and apart, each control
// inside its group and apart from the others.
void checkGroupsBelow(WindowCheck& check, QWidget& settings) {
    QList<QGroupBox*> groups;
    for (const char* name : {"referenceStyle", "clarity", "worklistSettings"}) {
        // A missing group is a fault; the remaining groups are still checked.
        auto* group = settings.findChild<QGroupBox*>(QLatin1String(name));
        if (!group) {
            check.fault(settings, QStringLiteral("no group %1").arg(QLatin1String(name)));
            continue;
        }
        if (!settings.rect().contains(group->geometry()))
            check.fault(*group, QStringLiteral("outside the window"));
        // Only direct children of the group are compared with each other.
        const QList<QWidget*> controls = group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(group))
                continue;
            if (!group->rect().contains(control->geometry()))
                check.fault(*control, QStringLiteral("outside its group"));
            for (QWidget* other : controls)
                if (other != control && other->isVisibleTo(group) &&
                    control->geometry().intersects(other->geometry()))
                    check.fault(*control, QStringLiteral("overlaps %1").arg(other->objectName()));
        }
        // Each group is compared with the groups found before it, so each overlapping pair is
        // reported once.
        for (QGroupBox* earlier : groups)
            if (earlier->geometry().intersects(group->geometry()))
                check.fault(*group, QStringLiteral("overlaps %1").arg(earlier->objectName()));
        groups << group;
    }
}

int probe(int argc, char** argv) {
    QApplication app(argc, argv);
    const ProbeOrder order;
    QStringList faults;
    if (order.family.isEmpty()) {
        // Without a family the design font is set directly; a false return is recorded as the font
        // missing.
        if (!useDesignFont())
            faults << QStringLiteral("Liberation Sans is not installed");
    } else {
        QFont desktop = QApplication::font();
        // Checks that the fontconfig file written by the parent has taken effect before the row's
        // point size is applied.
        if (QFontInfo(desktop).family() != order.family)
            faults << QStringLiteral("fontconfig gave %1 for %2")
                          .arg(QFontInfo(desktop).family(), order.family);
        desktop.setPointSizeF(order.points);
        QApplication::setFont(desktop);
    }
    // The settings block closes before startProgram, so that QSettings has written the file by the
    // time the program reads it.
    QTemporaryDir config;
    {
        // The worklist's keys set, so that their row of the status bar shows too.
        QSettings settings(config.filePath(QStringLiteral("Horchwerk.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("HotKeyNaechstes"), QStringLiteral("F10"));
        settings.setValue(QStringLiteral("HotKeyErledigt"), QStringLiteral("F11"));
        settings.setValue(QStringLiteral("HotKeyZurueckgeben"), QStringLiteral("F9"));
    }
    std::unique_ptr<Horchwerk> program =
        startProgram(config.filePath(QStringLiteral("Horchwerk.conf")));
    TForm1& main = program->window();
    main.show();
    TForm2& settings = main.settingsWindow();
    settings.showBesideMainWindow();
    QApplication::setActiveWindow(&settings);
    // A short wait for the windows to be shown and laid out before they are measured.
    QTest::qWait(50);

    QMainWindow designedMain;
    Ui::TForm1 mainForm;
    // The uic forms set up on their own, without the program, keep the designed geometry to
    // compare against.
    mainForm.setupUi(&designedMain);
    QWidget designedSettings;
    Ui::TForm2 settingsForm;
    settingsForm.setupUi(&designedSettings);
    const QHash<QString, QRect> mainDesign = designOf(*mainForm.client);
    const QHash<QString, QRect> settingsDesign = designOf(designedSettings);
    const QList<QWidget*> mainControls = placedControls(*main.form().client);
    const QList<QWidget*> settingsControls = placedControls(settings);

    WindowCheck compact(QStringLiteral("main window"), faults);
    const QRect client = main.form().client->geometry();
    // The compact view is the client's top left with the compact client size, which is what the
    // window shows before the full view is opened.
    const QRect compactView(client.topLeft(), main.compactClientSize());
    checkCaptions(compact, mainControls, compactView);
    checkLogo(compact, *main.form().Image1);
    compact.arrangementKept(mainDesign, mainControls);
    // The view's size comes from the client as shown, set against the designed compact size.
    compact.viewHoldsItsControls(mainDesign, mainControls,
                                 QRect(QPoint(0, 0), TForm1::kCompactClientSize),
                                 QRect(QPoint(0, 0), main.form().client->size()));
    // Sizes that a style sheet gives in pixels keep their proportion to the desktop's font: the
    // position's 15 px at the designed 11 px.
    const int positionPixels =
        std::max(1, int(std::lround(15.0 * QFontInfo(QApplication::font()).pixelSize() /
                                    FontFit::kDesignedPixels)));
    if (QFontInfo(main.form().Label7->font()).pixelSize() != positionPixels)
        faults << QStringLiteral("main window: the position's font has %1 px, not %2")
                      .arg(QFontInfo(main.form().Label7->font()).pixelSize())
                      .arg(positionPixels);
    QList<QLabel*> panels;
    for (QLabel* panel : main.form().StatusBar1->findChildren<QLabel*>())
        if (panel->isVisibleTo(&main))
            panels << panel;
    int panelsRight = 0;
    int panelsBottom = 0;
    for (QLabel* panel : panels) {
        compact.captionShowsWhole(*panel);
        // The panel's far corner in the main window's coordinates; the greatest right and bottom
        // among all panels must lie inside the window.
        const QPoint farCorner = panel->mapTo(&main, QPoint(panel->width(), panel->height()));
        panelsRight = std::max(panelsRight, farCorner.x());
        panelsBottom = std::max(panelsBottom, farCorner.y());
    }
    // Exactly seven panels must be visible, which the worklist keys set in the configuration above
    // make possible.
    if (panels.size() != 7 || panelsRight > main.width() || panelsBottom > main.height())
        faults << QStringLiteral("main window: the status panels do not fit in the window");

    WindowCheck settingsCheck(QStringLiteral("settings window"), faults);
    checkCaptions(settingsCheck, settingsControls, settings.rect());
    settingsCheck.arrangementKept(settingsDesign, settingsControls);
    checkGroupsBelow(settingsCheck, settings);
    // 559 × 245 is the settings window's designed size, against which designed controls are
    // chosen.
    settingsCheck.viewHoldsItsControls(settingsDesign, settingsControls, QRect(0, 0, 559, 245),
                                       settings.rect());
    // The worklist window is laid out by its captions; its headings are sized to them. It is
    // made when its menu first shows it.
    if (auto* menu = main.findChild<QMenu*>(QStringLiteral("Arbeitsliste1")))
        menu->actions().constLast()->trigger();
    QWidget* worklist = nullptr;
    // If more than one top-level window has this name, the last one in the list is checked.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("WorklistWindow"))
            worklist = window;
    if (worklist) {
        worklist->show();
        QTest::qWait(50);
        WindowCheck worklistCheck(QStringLiteral("worklist window"), faults);
        checkCaptions(worklistCheck, placedControls(*worklist), worklist->rect());
        checkHeadings(worklistCheck, *worklist->findChild<QTreeWidget*>());
        // Shots are saved with the folder prefix the parent gives plus a suffix per window.
        if (!order.shots.isEmpty())
            worklist->grab().save(order.shots + QStringLiteral("-worklist.png"));
        worklist->hide();
    } else {
        faults << QStringLiteral("the worklist window was not made");
    }

    // The design holds the German captions; other languages may need more room.
    if (order.family.isEmpty() && QLocale().language() == QLocale::German) {
        compact.placesAsDesigned(mainDesign, mainControls);
        settingsCheck.placesAsDesigned(settingsDesign, settingsControls);
        if (main.form().client->size() != TForm1::kCompactClientSize || main.width() != 402)
            faults << QStringLiteral("main window: not at its designed size");
        // The groups below "ok" add what they hold.
        if (settings.width() != 559 || settings.height() < 245)
            faults << QStringLiteral("settings window: not at its designed size");
    }

    if (!order.shots.isEmpty()) {
        main.grab().save(order.shots + QStringLiteral("-main.png"));
        settings.grab().save(order.shots + QStringLiteral("-settings.png"));
    }

    // The full view uncovers the diagnostic area, whose captions must show whole too.
    main.form().BitBtn1->setFocus();
    // The "D" typed on the focused BitBtn1 brings up the full view, which is then checked against
    // its designed 799 × 472.
    QTest::keyClicks(main.form().BitBtn1, QStringLiteral("D"));
    WindowCheck full(QStringLiteral("main window, full view"), faults);
    checkCaptions(full, mainControls, main.form().client->geometry());
    full.viewHoldsItsControls(mainDesign, mainControls, QRect(0, 0, 799, 472),
                              QRect(QPoint(0, 0), main.form().client->size()));
    if (!order.shots.isEmpty())
        main.grab().save(order.shots + QStringLiteral("-full.png"));

    // The parent forwards this line, starting with "font ", to its own log.
    std::printf("font %s %d px at %g dpi, %g device pixels a pixel; places scaled %.2f x %.2f, "
                "main %dx%d, settings %dx%d\n",
                qPrintable(QFontInfo(QApplication::font()).family()),
                QFontInfo(QApplication::font()).pixelSize(), double(main.logicalDpiY()),
                main.devicePixelRatioF(), main.fontFit().scaleX(), main.fontFit().scaleY(),
                main.width(), main.height(), settings.width(), settings.height());
    for (const QString& fault : faults)
        std::printf("FAULT %s\n", qPrintable(fault));
    main.close();
    // The exit code is 0 only when no fault was found; the parent fails the row on any other code.
    return faults.isEmpty() ? 0 : 1;
}

} // namespace

class WindowFontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no X display: the font resolution can only be set on a real screen");
        // dir_ holds every row's fontconfig file for the whole run.
        QVERIFY(dir_.isValid());
    }

    void captionsShowWholeAndTheArrangementHolds_data() {
        QTest::addColumn<QString>("family"); // empty: the design font, set directly
        QTest::addColumn<double>("points");  // the desktop's font size
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("shot");
        QTest::addColumn<QString>("locale");
        // Thirteen rows: this one, the nine of three fonts by three scales, and three French ones.
        QTest::newRow("Liberation Sans 11 px")
            << QString() << 0.0 << QStringList() << QString() << QStringLiteral("de_DE");
        // Sizes as desktops set them: Qt's own default, GNOME's and KDE's.
        const std::array<std::tuple<const char*, double, const char*>, 3> fonts = {
            {{"DejaVu Sans", 9.0, "dejavu"},
             {"Cantarell", 11.0, "cantarell"},
             {"Noto Sans", 10.0, "noto"}}};
        const std::array<std::pair<const char*, const char*>, 3> scales = {
            {{"100 %", ""}, {"150 %", "QT_FONT_DPI=144"}, {"scale factor 2", "QT_SCALE_FACTOR=2"}}};
        for (const auto& [family, points, shortName] : fonts)
            for (const auto& [scale, variable] : scales) {
                const QString name =
                    QStringLiteral("%1 %2").arg(QLatin1String(family), QLatin1String(scale));
                // Screenshots are taken only for DejaVu at 150 % and Cantarell at 100 %.
                const bool shot = (QLatin1String(shortName) == QLatin1String("dejavu") &&
                                   QLatin1String(scale) == QLatin1String("150 %")) ||
                                  (QLatin1String(shortName) == QLatin1String("cantarell") &&
                                   QLatin1String(scale) == QLatin1String("100 %"));
                QTest::newRow(qPrintable(name))
                    << QString::fromLatin1(family) << points
                    << (*variable ? QStringList{QString::fromLatin1(variable)} : QStringList())
                    << (shot ? QString::fromLatin1(shortName) : QString())
                    << QStringLiteral("de_DE");
            }
        // The longest captions are French ones.
        QTest::newRow("Noto Sans 100 %, French")
            << QStringLiteral("Noto Sans") << 10.0 << QStringList() << QString()
            << QStringLiteral("fr_FR");
        QTest::newRow("Noto Sans 150 %, French")
            << QStringLiteral("Noto Sans") << 10.0 << QStringList{QStringLiteral("QT_FONT_DPI=144")}
            << QString() << QStringLiteral("fr_FR");
        QTest::newRow("Liberation Sans 11 px, French")
            << QString() << 0.0 << QStringList() << QString() << QStringLiteral("fr_FR");
    }
    void captionsShowWholeAndTheArrangementHolds() {
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(QStringList, environment);
        QFETCH(QString, shot);
        QFETCH(QString, locale);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kProbe), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LC_ALL"), locale + QStringLiteral(".UTF-8"));
        env.insert(QStringLiteral("HORCH_AUDIO"), QStringLiteral("null"));
        // Scaling left in the inherited environment is removed, so only the row's own variable
        // applies.
        env.remove(QStringLiteral("QT_FONT_DPI"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        for (const QString& variable : environment)
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        if (!family.isEmpty()) {
            // Rows of the same family write the same file in dir_ again.
            const QString file = dir_.filePath(family + QStringLiteral(".conf"));
            QFile conf(file);
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write(fontconfigFile(family).toUtf8());
            conf.close();
            env.insert(QStringLiteral("FONTCONFIG_FILE"), file);
            env.insert(QStringLiteral("HORCH_FONT_FAMILY"), family);
            env.insert(QStringLiteral("HORCH_FONT_POINTS"), QString::number(points));
        }
        // HORCH_FONT_SHOTS names a folder to keep screenshots of the rows that take them.
        const QString shots = qEnvironmentVariable("HORCH_FONT_SHOTS");
        if (!shot.isEmpty() && !shots.isEmpty())
            env.insert(QStringLiteral("HORCH_FONT_SHOTS"), shots + u'/' + shot);
        else
            env.remove(QStringLiteral("HORCH_FONT_SHOTS"));

        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        // The suite runs itself again; the probe flag in the environment sends that process to
        // probe() instead of the tests.
        probe.start(QCoreApplication::applicationFilePath(), {});
        // Each probe has 60 s to open, check and close the windows.
        QVERIFY(probe.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(probe.readAll());
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith(QLatin1String("font ")))
                qInfo("%s", qPrintable(line));
        // On failure the probe's whole output, with every FAULT line, goes into the message.
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 qPrintable(output));
    }

private:
    QTemporaryDir dir_;
};

int main(int argc, char** argv) {
    // The probe branch comes before any application object is made, since probe() makes its own
    // QApplication and a process may have only one.
    if (qEnvironmentVariableIsSet(kProbe))
        return probe(argc, argv);
    QCoreApplication app(argc, argv);
    WindowFontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_fonts.moc"
