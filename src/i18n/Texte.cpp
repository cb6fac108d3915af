// Fills the text table: version and configuration texts first, then the chosen language set.
#include "i18n/Texte.h"

#include "i18n/TextSets.h"

namespace {

// The version text is this prefix followed by the build number. With 9, versionText gives
// "2.1.2/9", and Texte_laden stores the same 9 in Buildnummer.
constexpr int kBuildnummer = 9;
constexpr char kVersionPrefix[] = "2.1.2/";

QString withoutTrailingSlashes(QString host) {
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

} // namespace

QString Texte::versionText() {
    return QLatin1String(kVersionPrefix) + QString::number(kBuildnummer);
}

void Texte::Texte_laden(const QString& sprache) {
    Buildnummer = kBuildnummer;
    // This must come before composeInfotext, which copies txt_Versionstext into the About text.
    txt_Versionstext = versionText();

    setAddresses();
    txt_Update_Beschreibung = QStringLiteral("horchupd.ini");
    txt_Update_Paket = QStringLiteral("horchupd.exe");
    txt_Update_Programm = QStringLiteral("updater.exe");

    composeInfotext();
    // The language set comes last, so it can overwrite any slot filled above.
    assignTextSet(*this, textSetFor(sprache));
}

void Texte::setServerHost(const QString& host) {
    const QString trimmed = withoutTrailingSlashes(host.trimmed());
    serverHost_ = trimmed.isEmpty() ? QString::fromLatin1(kDefaultServerHost) : trimmed;
    setAddresses();
}

void Texte::setAddresses() {
    // Each page gets exactly one slash, because serverHost_ never ends in one. With the default
    // host this gives kDefaultServerHost + "/codec.htm".
    const auto page = [this](const char* file) {
        return serverHost_ + QLatin1Char('/') + QLatin1String(file);
    };
    txt_Update_Adresse = serverHost_ + QStringLiteral("/update/");
    txt_Adresse_Produkt = page("Horchwerk.htm");
    txt_Adresse_FAQ = page("faqhorch.htm");
    txt_Adresse_Codec = page("codec.htm");
    txt_Adresse_Home = serverHost_;
}

void Texte::composeInfotext() {
    const QString notice = QString(8, QLatin1Char(' ')) + QStringLiteral("Horchwerk © Quellmark");
    // winversion_ is read here, so setWinversion must come before Texte_laden.
    const QString versionLine = QString(18, QLatin1Char(' ')) + QStringLiteral("Version ") +
                                txt_Versionstext + QStringLiteral(" - ") +
                                QString::number(winversion_);
    const QString rule = QStringLiteral("  ") + QString(34, QLatin1Char('_'));
    txt_Infotext = notice + QStringLiteral("\n\n") + versionLine + QLatin1Char('\n') + rule;
}
