// The player's language: chosen from the locale as gettext chooses a
// catalogue, and the game's translations and Qt's own loaded for it.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <memory>

#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

// Every text of the game is one message of this context.
constexpr const char* TextContext = "Kaitel32";

struct LoadedLanguage {
    QString Name;  // "" for the texts as the game has them
    std::unique_ptr<QTranslator> Game;
    std::unique_ptr<QTranslator> Toolkit;
};
LoadedLanguage Language;

QString Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

// "ja_JP.UTF-8@x" is "ja".
QString LanguageOf(const QString& locale)
{
    QString name = locale.section('@', 0, 0).section('.', 0, 0);
    return name.section('_', 0, 0).toLower();
}

bool IsCLocale(const QString& locale)
{
    const QString name = locale.section('.', 0, 0).section('@', 0, 0);
    return name == "C" || name == "POSIX";
}

bool HasTranslation(const QString& language)
{
    return QFileInfo(TranslationFolder() + "kaitel32_" + language + ".qm").isFile();
}

void Unload()
{
    if (Language.Game)
        QCoreApplication::removeTranslator(Language.Game.get());
    if (Language.Toolkit)
        QCoreApplication::removeTranslator(Language.Toolkit.get());
    Language = LoadedLanguage();
}

}  // namespace

namespace PlatformInternal {

QString TranslationFolder()
{
    return FromUtf8(DataDirectory()) + "translations/";
}

QString ChooseLanguage(const QString& language, const QString& lcAll, const QString& lcMessages,
                       const QString& lang)
{
    // The first of LC_ALL, LC_MESSAGES and LANG that is set names the
    // locale; under none, or C and POSIX, the texts stay as they are, and
    // LANGUAGE is not read, as gettext does.
    QString locale = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    if (locale.isEmpty() || IsCLocale(locale))
        return QString();
    // LANGUAGE lists languages by preference; the first one translated wins.
    for (const QString& wanted : language.split(':', Qt::SkipEmptyParts)) {
        QString name = LanguageOf(wanted);
        if (!name.isEmpty() && HasTranslation(name))
            return name;
    }
    QString named = LanguageOf(locale);
    if (HasTranslation(named))
        return named;
    // Every other language reads the English texts.
    return "en";
}

void UseLanguage(const QString& name)
{
    Unload();
    if (name.isEmpty() || !QCoreApplication::instance())
        return;
    Language.Name = name;
    auto game = std::make_unique<QTranslator>();
    if (game->load(TranslationFolder() + "kaitel32_" + name + ".qm")) {
        QCoreApplication::installTranslator(game.get());
        Language.Game = std::move(game);
    }
    // The toolkit's own texts (Yes and No, the file dialog) in the same
    // language; English has none to load.
    auto toolkit = std::make_unique<QTranslator>();
    if (toolkit->load("qtbase_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkit.get());
        Language.Toolkit = std::move(toolkit);
    }
}

void UseLocaleLanguage()
{
    UseLanguage(ChooseLanguage(Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")));
}

QString PlayerLanguage()
{
    return Language.Name;
}

QString Translated(const QString& text)
{
    if (!Language.Game || text.isEmpty())
        return text;
    const QByteArray source = text.toUtf8();
    QString found = Language.Game->translate(TextContext, source.constData());
    return found.isEmpty() ? text : found;
}

QString Translated(const char* text)
{
    return Translated(text ? QString::fromUtf8(text) : QString());
}

}  // namespace PlatformInternal

std::string TranslateText(const std::string& text)
{
    if (!Language.Game)
        return text;
    return ToUtf8(Translated(FromUtf8(text)));
}
