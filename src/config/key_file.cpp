#include "config/key_file.h"

#include "platform/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <limits>

namespace
{

bool Is_Trim_Char(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool Same_Ignoring_Case(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

QByteArray Trim_Left(const QByteArray& text)
{
    qsizetype start = 0;
    while (start < text.size() && Is_Trim_Char(text[start]))
        ++start;
    return text.mid(start);
}

// Splits the value text of a line (already trimmed, not empty) into value and comment.
// The writer puts " {comment}" behind every value, so a line that ends in "}" is split
// at the " {" whose brace balances the last "}", else at its last " {"; a value may
// then hold "{" itself and a comment may hold braces in pairs.  Without " {" the split is at the
// first "{" and no character is dropped.  A "{" on a line that does not end in "}" still starts the comment, which
// then loses the line's last character.
void Split_Value(const QByteArray& text, QByteArray& value, QByteArray& comment)
{
    const qsizetype first_brace = text.indexOf('{');
    if (first_brace < 0) {
        value = text;
        comment = " ";
        return;
    }
    if (!text.endsWith('}')) {
        // An unclosed comment (a line cut short, or edited by hand) is read as the format reads any comment: the
        // value ends one character before the first "{" (where the writer puts its blank), and the comment runs
        // from that "{" up to, not including, the line's last character, which stands where the "}" would.
        value = Key_Trim(text.left(std::max<qsizetype>(0, first_brace - 1)));
        comment = Key_Trim(text.mid(first_brace + 1, std::max<qsizetype>(0, text.size() - 2 - first_brace)));
        return;
    }
    // The comment's own "{" is the one that balances the closing "}", so a comment may hold braces.
    qsizetype blank_brace = -1;
    int depth = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        depth += text[i] == '}' ? 1 : text[i] == '{' ? -1 : 0;
        if (depth == 0) {
            if (i > 0 && text[i - 1] == ' ')
                blank_brace = i - 1;
            break;
        }
    }
    if (blank_brace < 0)
        blank_brace = text.lastIndexOf(" {");
    qsizetype value_end;
    qsizetype brace;
    if (blank_brace >= 0) {
        value_end = blank_brace;
        brace = blank_brace + 1;
    } else {
        brace = text.indexOf('{');
        value_end = brace;
    }
    value = Key_Trim(text.left(value_end));
    comment = Key_Trim(text.mid(brace + 1, text.size() - 1 - (brace + 1)));
}

} // namespace

QByteArray Key_Upper(const QByteArray& text)
{
    QByteArray result = text;
    for (char& c : result)
        c = Upper(c);
    return result;
}

QByteArray Key_Trim(const QByteArray& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && Is_Trim_Char(text[start]))
        ++start;
    while (end > start && Is_Trim_Char(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString File_Name_Without_Ext(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool Split_File_Path(const QString& path, QString& split_folder, QString& split_name)
{
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (at < 0)
        return false;
    split_folder = path.left(at);
    split_name = path.mid(at + 1);
    return true;
}

Key_File::Key_File(Key_File_Variant variant)
    : Variant_(variant)
{
}

int Key_File::Key_Width() const
{
    return Variant_ == Key_File_Variant::Sorvik ? 34 : 29;
}

void Key_File::Key_File_Release()
{
    Key_File_Keys.clear();
    Key_File_Values.clear();
    Key_File_Comments.clear();
    Held_ = false;
}

void Key_File::Add_Line(const QByteArray& raw_line, int cut_width)
{
    const QByteArray line = Trim_Left(raw_line);
    if (line.isEmpty() || line[0] == '{' || line[0] == '[')
        return;
    const qsizetype blank = line.indexOf(' ');
    const qsizetype equals = line.indexOf('=');
    qsizetype key_end = line.size();
    qsizetype value_start = line.size();
    if (blank >= 0 && (equals < 0 || blank < equals)) {
        key_end = blank;
        value_start = blank;
    } else if (equals >= 0) {
        key_end = equals;
        value_start = equals + 1;
    }
    const QByteArray key = Key_Trim(Key_Upper(line.left(key_end)));
    const QByteArray text = Key_Trim(line.mid(value_start));
    QByteArray value;
    QByteArray comment = " ";
    if (text.isEmpty())
        value = " ";
    else if (cut_width >= 0)
        value = Key_Trim(text.left(cut_width));
    else
        Split_Value(text, value, comment);
    Key_File_Keys.append(key);
    Key_File_Values.append(value);
    Key_File_Comments.append(comment);
}

void Key_File::Key_File_Parse(const QByteArray& text, int cut_width)
{
    Key_File_Release();
    Held_ = true;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n')
            ++end;
        Add_Line(text.mid(start, end - start), cut_width);
        if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

namespace
{
// A byte-order mark of UTF-16, or a first line of UTF-16 text without one (every other byte NUL).
bool Looks_Like_UTF16(const QByteArray& text)
{
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF"))
        return true;
    if (text.size() < 4)
        return false;
    const auto nul_pairs = [&](int at) { return text[at] == '\0' && text[at + 2] == '\0' && text[1 - at] != '\0'; };
    return nul_pairs(0) || nul_pairs(1);
}

// The files refused by their contents (by absolute path), with the reason each reader gives.
struct Refused_Files {
    QMutex Lock;
    QHash<QString, QString> Reasons;
};

Refused_Files& Refused()
{
    static Refused_Files refused;
    return refused;
}

QString Refusal_Of(const QString& path)
{
    Refused_Files& refused = Refused();
    const QMutexLocker lock(&refused.Lock);
    if (refused.Reasons.isEmpty())
        return {};
    return refused.Reasons.value(QFileInfo(path).absoluteFilePath());
}
} // namespace

void Key_File::Key_File_Refuse(const QString& path, const QString& reason)
{
    Refused_Files& refused = Refused();
    const QMutexLocker lock(&refused.Lock);
    refused.Reasons.insert(QFileInfo(path).absoluteFilePath(), reason);
}

void Key_File::Key_File_Accept(const QString& path)
{
    Refused_Files& refused = Refused();
    const QMutexLocker lock(&refused.Lock);
    refused.Reasons.remove(QFileInfo(path).absoluteFilePath());
}

bool Key_File::Read_File(const QString& path, int cut_width, bool create_when_missing)
{
    Key_File_Error.clear();
    Key_File_Holds_NUL = false;
    if (!QFileInfo::exists(path)) {
        if (create_when_missing) {
            Key_File_Release();
            Held_ = true;
        }
        return false;
    }
    if (const QString refusal = Refusal_Of(path); !refusal.isEmpty()) {
        Key_File_Error = refusal;
        Key_File_Release();
        return false;
    }
    QByteArray text;
    if (!Read_Regular_File(path, text, Key_File_Error, Key_File_Size_Limit)) {
        Key_File_Release();
        return false;
    }
    // Read as 8-bit text, a UTF-16 file loses its keys, and written back it would be a mixture of both: it is
    // refused (and so never written over) with what to do.
    if (Looks_Like_UTF16(text)) {
        Key_File_Error = QStringLiteral("%1 is UTF-16 text, which is not read here: save it again as plain 8-bit "
                                        "(ANSI) text")
                             .arg(path);
        Key_File_Release();
        return false;
    }
    Key_File_Holds_NUL = text.contains('\0');
    Key_File_Parse(text, cut_width);
    return true;
}

bool Key_File::Key_File_Load(const QString& path)
{
    return Read_File(path, -1, false);
}

bool Key_File::Key_File_Open(const QString& path)
{
    return Read_File(path, -1, true);
}

bool Key_File::Key_File_Load_Cut(const QString& path, int width)
{
    return Read_File(path, std::max(width, 0), false);
}

bool Key_File::Key_File_Find(const QByteArray& key)
{
    const QByteArray wanted = Key_Upper(key);
    Key_File_Index = -1;
    for (qsizetype i = 0; i < Key_File_Keys.size(); ++i) {
        if (Same_Ignoring_Case(Key_File_Keys[i], wanted)) {
            Key_File_Index = int(i);
            Key_File_Value = Key_File_Values[i];
            Key_File_Comment = Key_File_Comments[i];
            return true;
        }
    }
    return false;
}

bool Key_File::Key_File_Find_Value(const QByteArray& text)
{
    Key_File_Index = -1;
    for (qsizetype i = 0; i < Key_File_Values.size(); ++i) {
        if (Same_Ignoring_Case(Key_File_Values[i], text)) {
            Key_File_Index = int(i);
            return true;
        }
    }
    return false;
}

bool Key_File::Key_File_Read_Int(const QByteArray& key)
{
    if (!Key_File_Find(key))
        return false;
    Key_File_Int = 0;
    const QByteArray& v = Key_File_Value;
    qsizetype i = 0;
    while (i < v.size() && v[i] == ' ')
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
        negative = v[i] == '-';
        ++i;
    }
    if (i >= v.size())
        return false;
    long long magnitude = 0;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9')
            return false;
        magnitude = magnitude * 10 + (v[i] - '0');
        if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const long long number = negative ? -magnitude : magnitude;
    if (number > std::numeric_limits<int>::max())
        return false;
    Key_File_Int = int(number);
    return true;
}

bool Key_File::Key_File_Read_Bool(const QByteArray& key)
{
    if (!Key_File_Find(key))
        return false;
    Key_File_Value = Key_Upper(Key_File_Value);
    if (Key_File_Value == "TRUE")
        Key_File_Bool = true;
    else if (Key_File_Value == "FALSE")
        Key_File_Bool = false;
    else
        return false;
    return true;
}

void Key_File::Key_File_Write(const QByteArray& key, const QByteArray& value, const QByteArray& comment)
{
    if (Variant_ == Key_File_Variant::Sorvik && value.isEmpty())
        return;
    if (Key_File_Writes)
        Key_File_Writes->insert(key.toUpper(), Written_Key { key, value });
    if (Key_File_Find(key)) {
        Key_File_Keys[Key_File_Index] = key;
        Key_File_Values[Key_File_Index] = value;
        Key_File_Comments[Key_File_Index] = comment;
        return;
    }
    Key_File_Keys.append(key);
    Key_File_Values.append(value);
    Key_File_Comments.append(comment);
}

void Key_File::Key_File_Write_Text(const QByteArray& key, const QByteArray& value, const QByteArray& comment)
{
    Key_File_Write(key, value.isEmpty() && Variant_ == Key_File_Variant::Sorvik ? QByteArray(" ") : value, comment);
}

bool Key_File::Key_File_Delete(const QByteArray& key)
{
    if (Key_File_Writes)
        Key_File_Writes->insert(key.toUpper(), Written_Key { key, std::nullopt });
    if (!Key_File_Find(key))
        return false;
    Key_File_Keys.removeAt(Key_File_Index);
    Key_File_Values.removeAt(Key_File_Index);
    Key_File_Comments.removeAt(Key_File_Index);
    return true;
}

namespace
{
// An entry is one line: a carriage return inside a value or comment is dropped and a line feed becomes a blank, so
// that the rest of the text is neither cut off nor read back as an entry of its own.
QByteArray One_Line(QByteArray text)
{
    text.replace("\r", "");
    text.replace('\n', ' ');
    return text;
}
} // namespace

QByteArray Key_File::Key_File_Line(const QByteArray& key, const QByteArray& value, const QByteArray& comment) const
{
    const int width = Key_Width();
    QByteArray line;
    if (key.size() >= width)
        line = key.left(width) + ' ';
    else
        line = key + QByteArray(width - key.size(), ' ');
    line += One_Line(value);
    line += " {";
    // The reader ends the value at the last " {" and the comment at the last "}": a brace in a comment (a
    // language text) would move the value's end. Comments are never read back as data, so braces become
    // parentheses.
    QByteArray safe_comment = One_Line(comment);
    safe_comment.replace('{', '(');
    safe_comment.replace('}', ')');
    line += safe_comment;
    line += '}';
    return line;
}

QByteArray Key_File::Key_File_Text() const
{
    QByteArray text;
    for (qsizetype i = 0; i < Key_File_Keys.size(); ++i) {
        text += Key_File_Line(Key_File_Keys[i], Key_File_Values[i], Key_File_Comments[i]);
        text += "\r\n";
    }
    return text;
}

bool Key_File::Key_File_Save(const QString& path, const QString& base_folder, QFileDevice::Permissions permissions)
{
    Key_File_Error.clear();
    Key_File_Disk_Full = false;
    if (!Held_) {
        Key_File_Error = QStringLiteral("Cannot write %1: its old contents could not be read").arg(path);
        return false;
    }
    const QByteArray text = Key_File_Text();
    Key_File_Release();
    const Regular_File_Save saved = Save_Regular_File(path, text, base_folder, permissions);
    Key_File_Disk_Full = saved.Disk_Full;
    Key_File_Error = saved.Error;
    return saved.Saved;
}

bool Key_File::Key_File_Set(
    const QString& path, const QByteArray& key, const QByteArray& value, const QByteArray& comment)
{
    Key_File_Open(path);
    if (!Held_)
        return false; // Key_File_Error tells why
    Key_File_Write(key, value, comment);
    return Key_File_Save(path);
}

bool Key_File::Key_File_Has_Key(const QString& path, const QByteArray& key)
{
    if (!Key_File_Load(path))
        return false;
    const bool found = Key_File_Find(key);
    Key_File_Release();
    return found;
}
