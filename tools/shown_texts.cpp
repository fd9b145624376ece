// The texts the player reads, and their translation files.
//
//   shown_texts list   SOURCE_DIR             every text the game shows
//   shown_texts check  SOURCE_DIR FILE.ts...  fails unless each file has a
//                                             finished translation of each
//                                             text, and no other message
//   shown_texts update SOURCE_DIR FILE.ts...  writes each file anew: its
//                                             translations kept, new texts
//                                             unfinished, gone ones dropped
//
// The texts come from the resource tables (menus, the string table, the
// dialog templates' captions, labels and buttons, the message boxes'
// captions) and from the literals the code hands to TranslateText,
// ShownFormat and ShownText.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/resources.h"

namespace {

// Update writes every message under this one context name. ReadTranslations ignores context names
// and keys messages by source text alone.
constexpr const char* Context = "Kaitel32";

// Decides whether a text needs translating: "..." or "100" has no letter and is left out, while
// "%d" stays because of its d.
bool HasWords(const std::string& text)
{
    // The bytes are taken as unsigned because a plain char may be signed, and then no byte of a
    // non-ASCII UTF-8 letter would pass the 0x80 test.
    for (unsigned char c : text)
        if (c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

// The vector keeps the order of first appearance, which list prints and Update writes; the set
// drops repeats. A null text is skipped, so table entries without one can be passed in directly.
void AddText(std::vector<std::string>& texts, std::set<std::string>& seen, const char* text)
{
    if (text && HasWords(text) && seen.insert(text).second)
        texts.push_back(text);
}

// The C string literal starting at the opening quote, escapes read; false
// when it is not one.
bool ReadLiteral(const std::string& code, size_t at, std::string& text)
{
    if (at >= code.size() || code[at] != '"')
        return false;
    text.clear();
    for (size_t i = at + 1; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"')
            return true;
        // A literal cannot run over a line end, so a bare newline means that this is not a
        // complete one.
        if (c == '\n')
            return false;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i >= code.size())
            return false;
        switch (code[i]) {
        case 't': text += '\t'; break;
        case 'n': text += '\n'; break;
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        // Any other escape, such as \x or an octal one, is refused, so the caller reports the
        // place instead of collecting a wrong text.
        default: return false;
        }
    }
    return false;
}

// The literals handed to the translation calls in the game's rooms and in
// the Qt layer.
bool AddCodeTexts(const QString& sourceDir, std::vector<std::string>& texts, std::set<std::string>& seen)
{
    // The trailing \s* also takes in line breaks, so the match ends exactly where the first
    // argument begins. In TranslateText("Open") it covers 14 characters, and the quote is at
    // offset 14.
    static const QRegularExpression call("\\b(TranslateText|ShownFormat|ShownText)\\(\\s*");
    bool good = true;
    for (const char* room : {"engine", "files", "window", "dialogs", "sound", "resources", "platform/qt"}) {
        // Only the .cpp files directly in the folder are visited, not those in subfolders; a
        // folder that does not exist simply yields none.
        QDirIterator files(sourceDir + "/" + room, {"*.cpp"}, QDir::Files);
        QStringList names;
        while (files.hasNext())
            names << files.next();
        // The directory's own order is not fixed. Sorting keeps the order of the texts, and so the
        // written translation files, the same from run to run.
        names.sort();
        for (const QString& name : names) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const std::string code = file.readAll().toStdString();
            const QString text = QString::fromStdString(code);
            for (auto match = call.globalMatch(text); match.hasNext();) {
                const auto found = match.next();
                // Offsets in UTF-8 bytes: the call's name and what follows it are ASCII up to the quote.
                const size_t at = QString(text.left(found.capturedEnd())).toUtf8().size();
                std::string literal;
                // When the call ends the file, at equals code.size(); the string yields a null
                // character there, which is not a quote.
                if (code[at] != '"')
                    continue;  // a text that comes from a table, or the declaration
                // An unreadable literal fails the run only at the end, so that one run reports
                // them all.
                if (!ReadLiteral(code, at, literal)) {
                    std::fprintf(stderr, "%s: a text that cannot be read at byte %zu\n", qPrintable(name), at);
                    good = false;
                    continue;
                }
                AddText(texts, seen, literal.c_str());
            }
        }
    }
    return good;
}

// Gathers the tables first and the code last, so a text found in both keeps its place from the
// table. Only the code scan can fail, hence its result is the function's.
bool ShownTexts(const QString& sourceDir, std::vector<std::string>& texts)
{
    std::set<std::string> seen;
    for (size_t i = 0; i < MainMenuResourceCount; ++i)
        AddText(texts, seen, MainMenuResource[i].Text);
    for (size_t i = 0; i < StringResourceCount; ++i)
        AddText(texts, seen, StringResource[i].Text);
    AddText(texts, seen, NoticeCaption);
    AddText(texts, seen, ErrorCaption);
    for (size_t d = 0; d < DialogResourceCount; ++d) {
        const DialogTemplate& dialog = *DialogResources[d];
        AddText(texts, seen, dialog.Caption);
        for (size_t c = 0; c < dialog.ControlCount; ++c) {
            const ControlTemplate& control = dialog.Controls[c];
            // Only these kinds contribute their Text; a control of any other kind is passed over,
            // even if its Text is set.
            switch (control.Kind) {
            case ControlKind::Static:
            case ControlKind::Button:
            case ControlKind::DefaultButton:
            case ControlKind::GroupBox: AddText(texts, seen, control.Text); break;
            default: break;
            }
        }
    }
    return AddCodeTexts(sourceDir, texts, seen);
}

// One entry of a translation file. An unfinished one may still hold a draft, which Update carries
// over.
struct Message {
    std::string Translation;
    bool Finished = false;
};

// What is kept of a file between reading and writing: the language and the messages by source
// text. Anything else in it, such as comments or locations, does not survive Update.
struct TranslationFile {
    QString Language;
    std::map<std::string, Message> Messages;
};

// Reads in one forward pass, remembering the latest source until its translation arrives, so
// source must come before translation within a message. When a source occurs twice, the last one
// wins.
bool ReadTranslations(const QString& path, TranslationFile& file)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(path));
        return false;
    }
    QXmlStreamReader xml(&input);
    std::string source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"TS") {
            file.Language = xml.attributes().value("language").toString();
        } else if (xml.name() == u"source") {
            source = xml.readElementText().toStdString();
        } else if (xml.name() == u"translation") {
            // The attributes must be fetched before readElementText, which moves the reader on to
            // the closing tag.
            const QString type = xml.attributes().value("type").toString();
            Message message;
            message.Translation = xml.readElementText().toStdString();
            // Any type at all, be it unfinished, vanished or obsolete, makes the message
            // unfinished, and so does an empty translation.
            message.Finished = type.isEmpty() && !message.Translation.empty();
            file.Messages[source] = message;
        }
    }
    // The loop also ends on malformed XML, so only this test tells a complete file from a broken
    // one.
    if (xml.hasError()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(xml.errorString()));
        return false;
    }
    return true;
}

// The printf conversions of a text, in order ("%d %.2f %s", "%%" left out).
std::vector<std::string> Conversions(const std::string& text)
{
    // Matches flags, width, precision and a letter: "%-5.2f" is one conversion. "%%" is matched as
    // well, so that its second sign cannot begin a conversion: "100%%d" yields none.
    static const QRegularExpression conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::string> found;
    for (auto match = conversion.globalMatch(QString::fromStdString(text)); match.hasNext();) {
        const QString one = match.next().captured();
        if (one != "%%")
            found.push_back(one.toStdString());
    }
    return found;
}

// The mnemonic letter after a single "&", 0 for none.
char Mnemonic(const std::string& text)
{
    // Comparing i + 1 with the size copes with an empty text and ignores an "&" at the very end.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // A doubled "&" stands for the character itself, so both are skipped: "A && &B" gives B.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const char c = text[i + 1];
        // Case is folded for ASCII letters, so "&open" and "&Open" agree.
        return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return 0;
}

// The tab itself is included: "Open\tCtrl+O" gives "\tCtrl+O", and a text ending in a tab still
// differs from one without.
std::string AfterTab(const std::string& text)
{
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab);
}

// Reports every fault in the file before failing, rather than stopping at the first.
bool Check(const std::vector<std::string>& texts, const QString& path)
{
    TranslationFile file;
    if (!ReadTranslations(path, file))
        return false;
    bool good = true;
    auto fault = [&](const std::string& text, const char* what) {
        std::fprintf(stderr, "%s: \"%s\": %s\n", qPrintable(path), text.c_str(), what);
        good = false;
    };
    std::set<std::string> shown(texts.begin(), texts.end());
    for (const std::string& text : texts) {
        const auto found = file.Messages.find(text);
        if (found == file.Messages.end()) {
            fault(text, "no translation (run shown_texts update)");
            continue;
        }
        const Message& message = found->second;
        // An unfinished translation is not compared further, since an empty or draft text would
        // only add follow-on faults.
        if (!message.Finished) {
            fault(text, "the translation is unfinished");
            continue;
        }
        // The order counts too, because printf takes its arguments by position: "%s: %d" cannot
        // stand in for "%d of %s".
        if (Conversions(message.Translation) != Conversions(text))
            fault(text, "the translation's printf conversions differ from the text's");
        if (Mnemonic(message.Translation) != Mnemonic(text))
            fault(text, "the translation's mnemonic (&) differs from the text's");
        if (AfterTab(message.Translation) != AfterTab(text))
            fault(text, "the translation changes what follows the tab (the key or size note)");
    }
    for (const auto& [text, message] : file.Messages)
        if (!shown.count(text))
            fault(text, "a message of no text the game shows (run shown_texts update)");
    return good;
}

bool Update(const std::vector<std::string>& texts, const QString& path)
{
    TranslationFile file;
    // A missing file is fine and starts out empty. One that exists but cannot be read ends the
    // update here, before its translations could be overwritten.
    if (QFile::exists(path) && !ReadTranslations(path, file))
        return false;
    // Takes the language from the file name, after the first underscore: "game_pt_BR.ts" gives
    // "pt_BR". Without an underscore it stays empty.
    if (file.Language.isEmpty())
        file.Language = QFileInfo(path).completeBaseName().section('_', 1, -1);
    // The new content goes to a temporary file, and the old one stays in place until commit.
    QSaveFile output(path);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&output);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeDTD("<!DOCTYPE TS>");
    xml.writeStartElement("TS");
    xml.writeAttribute("version", "2.1");
    xml.writeAttribute("language", file.Language);
    xml.writeStartElement("context");
    xml.writeTextElement("name", Context);
    for (const std::string& text : texts) {
        xml.writeStartElement("message");
        xml.writeTextElement("source", QString::fromStdString(text));
        xml.writeStartElement("translation");
        const auto found = file.Messages.find(text);
        // A draft keeps its words but is marked unfinished again; a new text gets the mark and an
        // empty translation.
        if (found == file.Messages.end() || !found->second.Finished)
            xml.writeAttribute("type", "unfinished");
        if (found != file.Messages.end())
            xml.writeCharacters(QString::fromStdString(found->second.Translation));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // Commit fails if any earlier write did, and then leaves the existing file as it was.
    return output.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // Exit code 2 means wrong usage, 1 a failed scan, check or update, and 0 success.
    if (argc < 3 || (mode != "list" && mode != "check" && mode != "update")) {
        std::fprintf(stderr, "usage: shown_texts list|check|update SOURCE_DIR [FILE.ts...]\n");
        return 2;
    }
    std::vector<std::string> texts;
    if (!ShownTexts(QString::fromLocal8Bit(argv[2]), texts))
        return 1;
    if (mode == "list") {
        for (const std::string& text : texts)
            std::printf("%s\n", text.c_str());
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "%s: no translation file named\n", mode.c_str());
        return 2;
    }
    bool good = true;
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        // The call stands to the left of && so that it runs even after an earlier file has failed;
        // the other way round, the remaining files would be skipped.
        good = (mode == "check" ? Check(texts, path) : Update(texts, path)) && good;
    }
    return good ? 0 : 1;
}
