// Loading and saving the stored settings with their value names, defaults and write rules.
#include "settings/SettingsStore.h"

#include "i18n/Systemsprache.h"
#include "i18n/Texte.h"
#include "settings/ClarityText.h"
#include "settings/ReferenceFormat.h"
#include "settings/RewindStep.h"
#include "settings/SettingsChoices.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsWriter.h"
#include "state/Zustand.h"
#include "update/LeftoverUpdateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Value names as they stand in the ini file; a slash puts the value into that section, so
// "Server/Host" is Host under [Server].
const QString kLeft = QStringLiteral("Windows left");
const QString kTop = QStringLiteral("Windows top");
const QString kRuecksprung = QStringLiteral("Ruecksprung");
const QString kHotKeyRueck = QStringLiteral("HotKeyRueck");
const QString kWaylandWiederherstellung = QStringLiteral("Wayland/Wiederherstellung");
const QString kWaylandTasten = QStringLiteral("Wayland/Tasten");
const QString kHotKeyPlay = QStringLiteral("HotKeyPlay");
const QString kHotKeyStop = QStringLiteral("HotKeyStop");
const QString kHotKeyIndex = QStringLiteral("HotKeyIndex");
const QString kHotKeyNaechstes = QStringLiteral("HotKeyNaechstes");
const QString kHotKeyErledigt = QStringLiteral("HotKeyErledigt");
const QString kHotKeyZurueckgeben = QStringLiteral("HotKeyZurueckgeben");
const QString kWiederladen = QStringLiteral("letzte bearbeitete Datei wiederladen");
const QString kAktuellesFile = QStringLiteral("aktuell bearbeitetes File");
const QString kMarkeladen = QStringLiteral("Markierung automatisch laden");
const QString kMarkespeichern = QStringLiteral("Markierung automatisch speichern");
const QString kPedalschalter = QStringLiteral("Pedale als Schalter");
const QString kKompatibel = QStringLiteral("kompatibler Modus");
const QString kServerHost = QStringLiteral("Server/Host");
const QString kTempo = QStringLiteral("Tempo");
const QString kRuecksprungPause = QStringLiteral("Ruecksprung bei Pause");
const QString kSprache = QStringLiteral("Sprache");
const QString kLinksRechtsTauschen = QStringLiteral("Pedal/LinksRechtsTauschen");
const QString kWeitereGeraete = QStringLiteral("Pedal/WeitereGeraete");
const QString kKlangSprachpegel = QStringLiteral("Klang/Sprachpegel");
const QString kKlangRauschen = QStringLiteral("Klang/Rauschminderung");
const QString kKlangTiefen = QStringLiteral("Klang/Tiefensperre");
const QString kKlangKanal = QStringLiteral("Klang/Kanal");
const QString kVerweisformat = QStringLiteral("Verweisformat");
// Ports COM1 to COM8 each have a Schnittstellen/ value naming the device used for it.
constexpr int kPortCount = 8;

// Index 0 is stored as entry 1; the marker, offset and channel of an entry use its name with one
// letter added, e.g. "m" for the marker.
QString pathName(int index) {
    return QStringLiteral("letzte bearbeitete Datei %1").arg(index + 1);
}

QString markerName(int index) {
    return pathName(index) + QLatin1Char('m');
}

QString offsetName(int index) {
    return pathName(index) + QLatin1Char('v');
}

QString channelName(int index) {
    return pathName(index) + QLatin1Char('k');
}

QString portName(int number) {
    return QStringLiteral("COM%1").arg(number);
}

QString portValueName(const QString& port) {
    return QStringLiteral("Schnittstellen/") + port;
}

// oneOf returns an index into this list that is cast straight to ClarityChannel, so the order has
// to follow the enum's values.
const QStringList& channelWords() {
    static const QStringList words = {clarity::channelWord(audio::ClarityChannel::Both),
                                      clarity::channelWord(audio::ClarityChannel::Left),
                                      clarity::channelWord(audio::ClarityChannel::Right)};
    return words;
}

// Flags are stored as the numbers 1 and 0, which flag() reads back.
QString flagText(bool flag) {
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The settings file lies under the generic config location; the program's own folder and a folder
// under the generic data location are the update folders cleaned at each load.
SettingsStore::Locations SettingsStore::Locations::standard() {
    const QString place = QStringLiteral("/Quellmark/");
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + place +
                QStringLiteral("Horchwerk.conf"),
            {QCoreApplication::applicationDirPath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + place +
                 QStringLiteral("Horchwerk")}};
}

// Keeps a reference to the run state, which must outlive the store; Files_ordnen is called once at
// the end of every load.
SettingsStore::SettingsStore(Zustand& zustand, std::function<void()> Files_ordnen,
                             Locations locations)
    : z_(zustand), Files_ordnen_(std::move(Files_ordnen)), locations_(std::move(locations)),
      serverHost_(QString::fromLatin1(kDefaultServerHost)) {}

SettingsLoadReport SettingsStore::iniladen() {
    // Leftover update files go before any value is read.
    removeLeftoverUpdateFiles(locations_.updateFolders);

    // The recent-file lists, offsets and channels are emptied and the three load flags set to
    // their defaults first, so a second load keeps nothing of the first that its file does not
    // hold.
    z_.pedalport.clear();
    z_.letzteDateien.fill(QString());
    z_.letzteMarken.fill(0);
    z_.versaetze.clear();
    z_.kanaele.clear();
    z_.wiederladen = z_.markeladen = z_.markespeichern = true;

    SettingsLoadReport report;
    {
        const QSettings settings(locations_.settingsFile, QSettings::IniFormat);
        // Qt parses a section when it is first used, so damage anywhere shows once all were.
        settings.allKeys();
        // Read only after allKeys(), so a syntax error in any section shows in the status.
        report.fileStatus = settings.status();
        SettingsReader read(settings);

        // Read in the order of the table; an unusable value counts as absent.
        const std::optional<int> left = read.integer(kLeft);
        placement_ = {left, read.integer(kTop)};
        for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
            // An entry without a usable path is skipped whole: its marker, offset and channel are
            // neither read nor named as unusable. The channel is read as text first so that an
            // empty one is accepted silently; only a non-empty word other than both, left and
            // right is reported.
            if (const std::optional<QString> path = read.text(pathName(i))) {
                z_.letzteDateien[i] = *path;
                // A negative marker is named as unusable and read as 0.
                z_.letzteMarken[i] = read.integerAtLeast(markerName(i), 0).value_or(0);
                if (const std::optional<int> offset = read.integerAtLeast(offsetName(i), 0))
                    z_.versaetze.insert(*path, *offset);
                // Empty, or absent as in an older program's file: no channel of its own.
                if (const std::optional<QString> word = read.text(channelName(i));
                    word && !word->isEmpty())
                    if (const std::optional<int> channel =
                            read.oneOf(channelName(i), channelWords()))
                        z_.kanaele.insert(*path, audio::ClarityChannel(*channel));
            }
        }
        // Brought into the range the settings window offers: a step outside it would jump
        // forward or, for the smallest number, overflow when turned into milliseconds.
        z_.Ruecksprung = std::clamp(read.integer(kRuecksprung).value_or(z_.Ruecksprung),
                                    rewind_step::kMin, rewind_step::kMax);
        z_.HotKeyRueck = read.text(kHotKeyRueck).value_or(QStringLiteral("F2"));
        z_.HotKeyPlay = read.text(kHotKeyPlay).value_or(QStringLiteral("F4"));
        z_.HotKeyStop = read.text(kHotKeyStop).value_or(QStringLiteral("F3"));
        z_.HotKeyIndex = read.text(kHotKeyIndex).value_or(QStringLiteral("F5"));
        z_.HotKeyNaechstes = read.text(kHotKeyNaechstes).value_or(QStringLiteral("---"));
        z_.HotKeyErledigt = read.text(kHotKeyErledigt).value_or(QStringLiteral("---"));
        z_.HotKeyZurueckgeben = read.text(kHotKeyZurueckgeben).value_or(QStringLiteral("---"));
        z_.wiederladen = read.flag(kWiederladen).value_or(true);
        // The current file is read only when reloading is on; otherwise aktuellesFile keeps
        // whatever it held before the load.
        if (z_.wiederladen)
            z_.aktuellesFile = read.text(kAktuellesFile).value_or(z_.aktuellesFile);
        z_.markeladen = read.flag(kMarkeladen).value_or(true);
        z_.markespeichern = read.flag(kMarkespeichern).value_or(true);
        z_.pedalschalter = read.flag(kPedalschalter).value_or(false);
        z_.kompatibel = read.flag(kKompatibel).value_or(true);

        // Tempo and RuecksprungPause take any 32-bit number, with 100 and 0 when absent or
        // unusable.
        z_.Tempo = read.integer(kTempo).value_or(100);
        // A format number outside 0 to 3 is named as unusable and gives 0, the Seconds format.
        z_.Verweisformat =
            read.integerIn(kVerweisformat, 0, reference::kFormatCount - 1).value_or(0);
        z_.RuecksprungPause = read.integer(kRuecksprungPause).value_or(0);
        z_.linksRechtsTauschen = read.flag(kLinksRechtsTauschen).value_or(false);
        z_.weitereGeraete = read.text(kWeitereGeraete).value_or(QString());
        z_.Klang.speechLevel = read.flag(kKlangSprachpegel).value_or(false);
        z_.Klang.noise = read.flag(kKlangRauschen).value_or(false);
        z_.Klang.lowCut = read.flag(kKlangTiefen).value_or(false);
        // An absent or unknown channel word gives index 0, which is "both" in channelWords().
        z_.Klang.channel =
            audio::ClarityChannel(read.oneOf(kKlangKanal, channelWords()).value_or(0));
        // The Wayland values and the server host live in the store, not in Zustand, and
        // inispeichern writes them back.
        waylandRestoreToken_ = read.text(kWaylandWiederherstellung).value_or(QString());
        // Stored as one space-separated text; double spaces give no empty names.
        waylandShortcuts_ = read.text(kWaylandTasten)
                                .value_or(QString())
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        serverHost_ = read.text(kServerHost).value_or(QString::fromLatin1(kDefaultServerHost));
        // Emptied before reading so overrides of an earlier load do not stay; a COMn value that is
        // empty or absent gives no override.
        portOverrides_.clear();
        for (int number = 1; number <= kPortCount; ++number) {
            const QString port = portName(number);
            const QString device = read.text(portValueName(port)).value_or(QString());
            if (!device.isEmpty())
                portOverrides_.insert(port, device);
        }
        report.unusableValues = read.unusable();
        QString wahl = read.text(kSprache).value_or(QStringLiteral("auto"));
        // A text that is not one of sprachwahlen() is named as unusable and replaced by "auto".
        if (!sprachwahlen().contains(wahl)) {
            report.unusableValues << kSprache;
            wahl = QStringLiteral("auto");
        }
        // "auto" keeps the system's language, which the start put in already.
        if (wahl == QLatin1String("auto"))
            z_.sprachwahl = wahl;
        else
            SettingsChoices(z_).setSprachwahl(wahl);
    }
    // A report that is not clean gets a .bak copy before the warning, so the warning and the
    // returned report can both name it.
    if (!report.clean()) {
        report.keptCopy = keepCopyOfFile();
        warnAbout(report);
    }

    // Runs after every load, also one with unusable values, once the recent-file lists are filled.
    Files_ordnen_();
    return report;
}

// The next save replaces what could not be used, so the file as the user left it is kept aside.
QString SettingsStore::keepCopyOfFile() const {
    // Any older .bak is removed first because QFile::copy does not overwrite an existing file; a
    // failed copy gives an empty name, which warnAbout and the user message then leave out.
    const QString copy = locations_.settingsFile + QStringLiteral(".bak");
    QFile::remove(copy);
    return QFile::copy(locations_.settingsFile, copy) ? copy : QString();
}

void SettingsStore::warnAbout(const SettingsLoadReport& report) const {
    // Goes to the log in English, apart from the user message that settingsLoadMessage builds from
    // the text table.
    QString message = QStringLiteral("Settings in %1:").arg(locations_.settingsFile);
    if (report.fileStatus != QSettings::NoError)
        message += QStringLiteral(" parts of the file cannot be read;");
    if (!report.unusableValues.isEmpty())
        message += QStringLiteral(" defaults used for ") +
                   report.unusableValues.join(QStringLiteral(", ")) + QLatin1Char(';');
    if (!report.keptCopy.isEmpty())
        message += QStringLiteral(" the file as found is kept as ") + report.keptCopy;
    qWarning("%s", qPrintable(message));
}

bool SettingsStore::inispeichern() {
    // Values are collected in write order and handed to replaceSettingsFile in one call.
    QList<SettingsValue> values = {{kLeft, QString::number(windowPosition_.x())},
                                   {kTop, QString::number(windowPosition_.y())}};
    // An empty entry writes nothing, so what an earlier run stored for it stays.
    for (int i = 0; i < Zustand::kLetzteAnzahl; ++i) {
        // The load reads an entry's marker, offset and channel only behind a path, so none of them
        // is written without one.
        if (z_.letzteDateien[i].isEmpty())
            continue;
        values.append({pathName(i), z_.letzteDateien[i]});
        values.append({markerName(i), QString::number(z_.letzteMarken[i])});
        // A path with no stored offset writes 0, the default value() gives.
        values.append({offsetName(i), QString::number(z_.versaetze.value(z_.letzteDateien[i]))});
        // Written empty for a file without a channel of its own, so that what an earlier file
        // of this entry had does not stay.
        const auto channel = z_.kanaele.constFind(z_.letzteDateien[i]);
        values.append({channelName(i),
                       channel == z_.kanaele.cend() ? QString() : clarity::channelWord(*channel)});
    }
    // aktuellesFile is written empty while reloading is off, matching the load, which reads it
    // only when reloading is on.
    values.append({
        {kWiederladen, flagText(z_.wiederladen)},
        {kAktuellesFile, z_.wiederladen ? z_.aktuellesFile : QString()},
        {kMarkeladen, flagText(z_.markeladen)},
        {kMarkespeichern, flagText(z_.markespeichern)},
        {kHotKeyRueck, z_.HotKeyRueck},
        {kHotKeyPlay, z_.HotKeyPlay},
        {kHotKeyStop, z_.HotKeyStop},
        {kHotKeyIndex, z_.HotKeyIndex},
        {kHotKeyNaechstes, z_.HotKeyNaechstes},
        {kHotKeyErledigt, z_.HotKeyErledigt},
        {kHotKeyZurueckgeben, z_.HotKeyZurueckgeben},
        {kRuecksprung, QString::number(z_.Ruecksprung)},
        {kPedalschalter, flagText(z_.pedalschalter)},
        {kKompatibel, flagText(z_.kompatibel)},
        {kServerHost, serverHost_},
        {kTempo, QString::number(z_.Tempo)},
        {kVerweisformat, QString::number(z_.Verweisformat)},
        {kRuecksprungPause, QString::number(z_.RuecksprungPause)},
        {kSprache, z_.sprachwahl},
        {kLinksRechtsTauschen, flagText(z_.linksRechtsTauschen)},
        {kKlangSprachpegel, flagText(z_.Klang.speechLevel)},
        {kKlangRauschen, flagText(z_.Klang.noise)},
        {kKlangTiefen, flagText(z_.Klang.lowCut)},
        {kKlangKanal, clarity::channelWord(z_.Klang.channel)},
    });
    // These three are left out when empty, so an empty value never reaches the file.
    if (!z_.weitereGeraete.isEmpty())
        values.append({kWeitereGeraete, z_.weitereGeraete});
    if (!waylandRestoreToken_.isEmpty())
        values.append({kWaylandWiederherstellung, waylandRestoreToken_});
    if (!waylandShortcuts_.isEmpty())
        values.append({kWaylandTasten, waylandShortcuts_.join(QLatin1Char(' '))});
    // Each override is written under the Schnittstellen/ name the load reads for COM1 to COM8.
    for (auto it = portOverrides_.cbegin(); it != portOverrides_.cend(); ++it)
        values.append({portValueName(it.key()), it.value()});

    // Returns true only when replaceSettingsFile reports success; a failure is logged with the
    // path and returns false.
    if (replaceSettingsFile(locations_.settingsFile, values))
        return true;
    qWarning("Settings could not be saved to %s; the previous file is unchanged",
             qPrintable(locations_.settingsFile));
    return false;
}
