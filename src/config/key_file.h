#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The one key/value text format of the settings file, the car files and the
// passwords file.  A line holds a key column, a value and a comment in braces:
//
//   Reply_Delay                  60 {Reply delay, ms}
//
// Keys, values and comments are 8-bit text exactly as in the file (bytes
// 0x80..0xFF pass through unchanged); decoding to the user's code page is the
// business of the user interface.  One object holds one file.

// The two layouts of the key column.
enum class Key_File_Variant {
    Standard, // ViretoGAS and Zendar: key column 29 wide
    Sorvik, // key column 34 wide; a write with an empty value changes nothing
};

class Key_File
{
public:
    explicit Key_File(Key_File_Variant variant = Key_File_Variant::Standard);

    Key_File_Variant Variant() const { return Variant_; }
    // Width of the key column of this variant (29 or 34).
    int Key_Width() const;

    // No key file of the programs comes near this size; a larger one is refused unread, so a damaged or
    // hostile file cannot hold the program for minutes (and is not held, so no save can wipe it).
    static constexpr qint64 Key_File_Size_Limit = 8 * 1024 * 1024;
    // A text setting longer than this is no path or name the program wrote: it is ignored.
    static constexpr qsizetype Key_File_Text_Limit = 4096;

    // A file found to be no file of its kind (a settings file of random bytes, say) is refused by every key file
    // of the process until it is accepted again: none reads it and none writes over it, and each says why.
    static void Key_File_Refuse(const QString& path, const QString& reason);
    static void Key_File_Accept(const QString& path);

    // Loads the file into the lists; false (nothing held) when it does not exist
    // or cannot be read (Key_File_Error tells which).
    bool Key_File_Load(const QString& path);
    // Like Key_File_Load, but a file that does not exist gives empty lists for a
    // file about to be written.  True when the file existed.  A file that exists
    // but cannot be read is not held, so that a save cannot wipe it.
    bool Key_File_Open(const QString& path);
    // Loads with each value cut to its first `width` characters and no comments.
    bool Key_File_Load_Cut(const QString& path, int width);
    // Parses text already in memory (replaces what is held).
    void Key_File_Parse(const QByteArray& text, int cut_width = -1);

    bool Key_File_Find(const QByteArray& key);
    bool Key_File_Find_Value(const QByteArray& text);
    bool Key_File_Read_Int(const QByteArray& key);
    bool Key_File_Read_Bool(const QByteArray& key);
    void Key_File_Write(const QByteArray& key, const QByteArray& value, const QByteArray& comment);
    // A text that may have been emptied: where an empty value would change nothing (Sorvik), it is written as one
    // blank, which readers trim to empty, so the old text does not survive.
    void Key_File_Write_Text(const QByteArray& key, const QByteArray& value, const QByteArray& comment);
    bool Key_File_Delete(const QByteArray& key);

    // What a run of writes and deletes left under each key (by upper-case key): the key as last written and the
    // value stored, none after a delete. A file being written notes them while `Key_File_Writes` points here; a
    // write that stores nothing (an empty value in Sorvik's files) notes nothing.
    struct Written_Key {
        QByteArray Key;
        std::optional<QByteArray> Value;
    };
    QMap<QByteArray, Written_Key>* Key_File_Writes = nullptr;

    // Writes every entry atomically (the old file stays byte-identical when
    // anything fails, a full disk included) and releases the lists.  A path that
    // is not a regular file or links outside `base_folder` (empty: the path's own
    // folder) is refused.  False with Key_File_Error set on failure.
    [[nodiscard]] bool Key_File_Save(
        const QString& path, const QString& base_folder = {}, QFileDevice::Permissions permissions = {});
    // Open, write one key, save.
    [[nodiscard]] bool Key_File_Set(
        const QString& path, const QByteArray& key, const QByteArray& value, const QByteArray& comment);
    // True when the file exists and holds the key; releases the lists.
    bool Key_File_Has_Key(const QString& path, const QByteArray& key);
    void Key_File_Release();
    bool Key_File_Held() const { return Held_; }

    // The text Key_File_Save writes, CR LF after every line.
    QByteArray Key_File_Text() const;
    QByteArray Key_File_Line(const QByteArray& key, const QByteArray& value, const QByteArray& comment) const;

    // The entries, three lists of one length.
    QList<QByteArray> Key_File_Keys;
    QList<QByteArray> Key_File_Values;
    QList<QByteArray> Key_File_Comments;

    // Results of the last operation, read by the caller right after the call.
    int Key_File_Index = -1;
    QByteArray Key_File_Value;
    QByteArray Key_File_Comment;
    int Key_File_Int = 0;
    bool Key_File_Bool = false;
    // What failed in the last load, open or save, for the caller's message.
    QString Key_File_Error;
    // The last save failed because the disk is full.
    bool Key_File_Disk_Full = false;
    // The file last loaded or opened holds NUL bytes, which no text of the format holds.
    bool Key_File_Holds_NUL = false;

private:
    bool Read_File(const QString& path, int cut_width, bool create_when_missing);
    void Add_Line(const QByteArray& line, int cut_width);

    Key_File_Variant Variant_;
    bool Held_ = false;
};

// Helpers of the format's users.
QByteArray Key_Upper(const QByteArray& text); // ASCII letters only, like the files expect
QByteArray Key_Trim(const QByteArray& text); // removes codes 0..32 at both ends

// "Temp.cfg" gives "Temp"; a name without "." is returned whole.
QString File_Name_Without_Ext(const QString& name);

// Splits at the last separator ("\" or "/") into folder and name; false when
// the path holds none, leaving both unchanged.
bool Split_File_Path(const QString& path, QString& split_folder, QString& split_name);
