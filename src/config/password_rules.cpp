/*
 * Works out what the password window may accept and show, from the passed values alone; nothing is
 * kept between calls. PSW_Info_Free gives the free bytes that PSW_Focus_Limit turns into the limit
 * of one field. The information display first fixes one caption column, then fits the comments to
 * it.
 */
#include "config/password_rules.h"
#include <algorithm>

namespace
{
constexpr int Info_Budget = 46;
}

int PSW_Info_Free(int name_bytes, int phone_bytes, int comments_bytes)
{
    int used = 0;
    if (name_bytes > 0)
        used += name_bytes + 1;
    if (phone_bytes > 0)
        used += phone_bytes + 2;
    if (comments_bytes > 0)
        used += comments_bytes + 3;
    return std::max(0, Info_Budget - used);
}

PSW_Field_Limit PSW_Focus_Limit(int free, int length)
{
    // With nothing left, the maximum is the present length, so existing text can be shortened but
    // not grow, and an empty field becomes read-only.
    if (free <= 0)
        return { 0, std::max(0, length) };
    if (length > 0)
        return { free, length + free };
    // An empty field costs its separator as soon as it holds something.
    return { free - 1, free - 1 };
}

PSW_Field PSW_Next_Field(PSW_Field from, bool forward, bool passwords_match)
{
    using F = PSW_Field;
    if (forward) {
        switch (from) {
        case F::Password_1:
            return F::Password_2;
        case F::Password_2:
            return passwords_match ? F::Name : F::Password_1;
        case F::Name:
            return F::Phone;
        case F::Phone:
            return F::Comments;
        case F::Comments:
            return F::Comments;
        }
        return from;
    }
    switch (from) {
    case F::Password_2:
        return F::Password_1;
    case F::Name:
        return F::Password_2;
    case F::Phone:
        return F::Name;
    default:
        return from;
    }
}

PSW_Entry_Fault PSW_Check_Entry(const QString& text, const Code_Page& code_page, bool password)
{
    const QByteArray bytes = code_page.Encode(text);
    // A character the code page lacks does not come back the same from the way there and back.
    // This test runs first, so the byte test below sees only a faithful encoding.
    if (code_page.Decode(bytes) != text)
        return PSW_Entry_Fault::Not_In_Code_Page;
    if (bytes.contains(char(0xFF)))
        return PSW_Entry_Fault::Padding_Byte;
    if (!password && text.contains(QLatin1Char('/')))
        return PSW_Entry_Fault::Slash;
    return PSW_Entry_Fault::None;
}

QByteArray PSW_Comments_Bytes(const QString& comments, const Code_Page& code_page)
{
    QString text = comments.trimmed();
    // Bringing CR LF down to LF first keeps the next step from turning it into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return code_page.Encode(text);
}

QString PSW_Setting_Date(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString PSW_Prompt(const QString& caption, const QString& prompt_text)
{
    return caption + QStringLiteral(".\n") + prompt_text + QStringLiteral(" : ");
}

QStringList Show_PSW_Info_Lines(const PSW_Info_Texts& t)
{
    constexpr int Columns = PSW_Info_Columns;
    const int w = int(
        std::max({ t.Name_Caption.size(), t.Phone_Caption.size(), t.Date_Caption.size(), t.Comments_Caption.size() }));
    // Comments are left out of v, so a long comment does not move the column.
    const int v = int(std::max({ t.Name.size(), t.Phone.size(), t.Date.size() }));
    QStringList lines;
    if (w == 0)
        return lines;
    // Centres the block: with w 10 and v 12, 10 of the 20 spare columns go left and c is 23. Where
    // caption, " : " and value exceed 45 columns, c becomes 46, which makes the later fit tests
    // fail and leaves captioned lines unpadded.
    const int c = w + v + 3 > Columns ? Columns + 1 : w + (42 - w - v) / 2 + 3;
    const auto line = [&](const QString& caption, const QString& value) {
        if (c + v > Columns)
            return caption + QStringLiteral(" : ") + value;
        return ((caption + QStringLiteral(" : ")).rightJustified(c) + value.trimmed()).leftJustified(Columns);
    };
    const std::pair<const QString*, const QString*> rows[] = {
        { &t.Name_Caption, &t.Name },
        { &t.Phone_Caption, &t.Phone },
        { &t.Date_Caption, &t.Date },
    };
    for (const auto& [caption, value] : rows)
        if (!value->isEmpty())
            lines << line(*caption, *value);

    if (t.Comments.isEmpty())
        return lines;
    // The memo's text counts every line break as CR LF.
    const int length = int(t.Comments.size() + t.Comments.count(QLatin1Char('\n')));
    // The first c columns belong to the caption, so at c 23 up to 22 characters fit beside it.
    // Comments that fit whole become one entry, line breaks included.
    if (length + c < Columns + 1) {
        lines << line(t.Comments_Caption, t.Comments);
        return lines;
    }
    const QStringList memo = t.Comments.split(QLatin1Char('\n'));
    const QString& first = memo.first();
    if (first.size() + c < Columns + 1) {
        lines << line(t.Comments_Caption, first);
    } else if (c + v > Columns) {
        lines << t.Comments_Caption + QStringLiteral(" : ") + first;
    } else {
        lines << (t.Comments_Caption + QStringLiteral(" : ")).rightJustified(c).leftJustified(Columns);
        lines << first;
    }
    for (qsizetype i = 1; i < memo.size(); ++i) {
        QString centred = memo[i];
        // One blank goes on each side per turn, keeping the text in the middle; a line of 45 or
        // more is added as it is.
        while (centred.size() < Columns)
            centred = QLatin1Char(' ') + centred + QLatin1Char(' ');
        lines << centred;
    }
    return lines;
}
