/*
 * Decides whether the program's pages are open, and turns the controller's 64-byte password block
 * into text fields and back. A block read at connection passes through Decode_Password_Block and
 * Split_Password_Info into PSW_Password, PSW_Info and Fields, and PSW_Access follows from whether
 * the store knows the password. Setting or clearing a password rebuilds PSW_Info from the fields,
 * so the block made for writing matches them. Operations that change PSW_Access pass it on through
 * Apply, which does nothing without a view.
 */
#include "link/password_lock.h"
#include <algorithm>

namespace
{

constexpr char Padding = char(0xFF);

QByteArray Without_Padding(std::span<const uint8_t> bytes)
{
    QByteArray out;
    // Every 0xFF is dropped wherever it stands, not just at the tail, so text can't carry that
    // byte through a block.
    for (uint8_t b : bytes)
        if (b != 0xFF)
            out.append(char(b));
    return out;
}

} // namespace

Password_Block Encode_Password_Block(const QByteArray& password, const QByteArray& info)
{
    QByteArray text = password.left(Password_Length);
    // The cut to 8 bytes keeps this count from going negative; "1234" gets four padding bytes, so
    // the information starts at offset 8.
    text.append(QByteArray(Password_Length - text.size(), Padding));
    text.append(info);
    Password_Block block;
    block.fill(0xFF);
    for (int i = 0; i < Password_Block_Size && i < text.size(); ++i)
        block[size_t(i)] = uint8_t(text[i]);
    return block;
}

Password_Block_Content Decode_Password_Block(std::span<const uint8_t> block)
{
    Password_Block_Content content;
    const size_t size = std::min<size_t>(block.size(), Password_Block_Size);
    // Both lengths are bounded by what arrived: a 5-byte block yields at most 5 password bytes and
    // an empty Info.
    content.Password = Without_Padding(block.first(std::min<size_t>(size, Password_Length)));
    if (size > Password_Length)
        content.Info = Without_Padding(block.subspan(Password_Length, size - Password_Length));
    return content;
}

Password_Info_Fields Split_Password_Info(const QByteArray& info)
{
    Password_Info_Fields fields;
    fields.Date = info.left(10);
    const QByteArray rest = info.mid(10);
    int i = 0;
    while (i < rest.size()) {
        if (rest[i] != '/') {
            ++i;
            continue;
        }
        // The run length picks the field: "/Ann//555///ok" gives Name "Ann", Phone "555" and one
        // comment "ok". A repeated name or phone overwrites the earlier one, while comments add
        // up.
        int slashes = 0;
        while (i < rest.size() && rest[i] == '/') {
            ++slashes;
            ++i;
        }
        const int end = rest.indexOf('/', i);
        const QByteArray field = rest.mid(i, end < 0 ? -1 : end - i);
        // Stops on the next slash rather than past it, so the outer loop counts that slash in the
        // next run.
        i = end < 0 ? int(rest.size()) : end;
        if (slashes == 1)
            fields.Name = field;
        else if (slashes == 2)
            fields.Phone = field;
        else if (slashes == 3)
            fields.Comments.append(field);
    }
    return fields;
}

QByteArray Build_Password_Info(const Password_Info_Fields& fields)
{
    QByteArray info = fields.Date;
    if (!fields.Name.isEmpty())
        info += "/" + fields.Name;
    if (!fields.Phone.isEmpty())
        info += "//" + fields.Phone;
    // All comment lines share one "///" field, so splitting the result again gives a single entry
    // with the line breaks inside.
    const QByteArray comments = fields.Comments.join("\r\n").trimmed();
    if (!comments.isEmpty())
        info += "///" + comments;
    return info;
}

void Password_Lock::Apply()
{
    if (View)
        View->Apply_PSW_Lock(PSW_Access);
}

void Password_Lock::Set_Capability(bool available)
{
    // Every identification opens the lock; the check at connection may close it.
    PSW_Access = true;
    // Nothing checks a controller without the password block: the pages a locked one before it left disabled
    // open now.
    if (!available)
        Apply();
}

void Password_Lock::Check_On_Connect(std::span<const uint8_t> block)
{
    const Password_Block_Content content = Decode_Password_Block(block);
    PSW_Password = content.Password;
    Fields = {};
    if (!PSW_Password.isEmpty()) {
        Fields = Split_Password_Info(content.Info);
        PSW_Info = content.Info;
    }
    PSW_Access = true;
    if (!PSW_Password.isEmpty()) {
        // Without a store no password counts as known, and the lock closes.
        if (!Store || !Store->Knows(PSW_Password)) {
            PSW_Access = false;
            if (View)
                View->Show_Password_Window(false);
        }
    } else if (View && View->Check_Password_Setting()) {
        View->Show_Password_Window(true);
    }
    Apply();
}

void Password_Lock::Save_To_Store()
{
    if (PSW_Password.isEmpty() || !Store)
        return;
    // The store keeps the information on the entry's one line: carriage returns dropped, line feeds (those that
    // join the comment lines too) replaced by blanks.
    QByteArray info = Build_Password_Info(Fields);
    info.replace("\r", "");
    info.replace('\n', ' ');
    Store->Remember(PSW_Password, info);
}

bool Password_Lock::Check_Typed(const QByteArray& typed, bool remember)
{
    // The result is assigned either way, so a wrong text also closes a lock that was open.
    PSW_Access = typed == PSW_Password;
    if (PSW_Access && remember)
        Save_To_Store();
    Apply();
    return PSW_Access;
}

void Password_Lock::Set_Password(const QByteArray& password, const Password_Info_Fields& fields)
{
    // Cut to what the block can hold, so a later Check_Typed compares with the same bytes a
    // written block carries.
    PSW_Password = password.left(Password_Length);
    Fields = fields;
    PSW_Info = Build_Password_Info(fields);
    PSW_Access = true;
    Apply();
}

void Password_Lock::Clear_Password(const QByteArray& date)
{
    PSW_Password.clear();
    Fields = {};
    Fields.Date = date;
    PSW_Info = Build_Password_Info(Fields);
    PSW_Access = true;
    Apply();
}
