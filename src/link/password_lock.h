#pragma once
#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>
#include <span>

// The controller's 64-byte password block: the password (up to 8 bytes) and an
// information text (up to 56 bytes), 0xFF as padding.  Bytes as the controller
// keeps them (the window converts them with the program's code page).
inline constexpr int Password_Block_Size = 64;
inline constexpr int Password_Length = 8;
inline constexpr int Password_Info_Length = 56;
inline constexpr int Password_Info_Budget = 46; // name, phone and comments after the date

using Password_Block = std::array<uint8_t, Password_Block_Size>;

struct Password_Block_Content {
    QByteArray Password; // empty: none
    QByteArray Info; // date, then "/" name, "//" phone, "///" comments
};

// The password padded with 0xFF to 8 bytes, the information appended, the
// whole padded with 0xFF to 64 bytes; anything beyond 64 bytes is cut.
Password_Block Encode_Password_Block(const QByteArray& password, const QByteArray& info);
// The password and the information without their 0xFF bytes.
Password_Block_Content Decode_Password_Block(std::span<const uint8_t> block);

// The information text split into its fields.
struct Password_Info_Fields {
    QByteArray Date; // the first 10 characters
    QByteArray Name;
    QByteArray Phone;
    QList<QByteArray> Comments; // one per "///" field
};
// A run of n slashes opens a field that ends before the next slash or at the
// end: 1 name, 2 phone, 3 one more comment line; any other n drops the field.
Password_Info_Fields Split_Password_Info(const QByteArray& info);
// The date, then "/" name, "//" phone and "///" comments for those given.
QByteArray Build_Password_Info(const Password_Info_Fields& fields);

// The passwords this PC remembers (a per-user protected store).  Keys compare
// without regard to letter case.
class Password_Store
{
public:
    virtual ~Password_Store() = default;
    virtual bool Knows(const QByteArray& password) const = 0;
    virtual void Remember(const QByteArray& password, const QByteArray& info) = 0;
};

// What the lock shows: the password window and the lock of the main window's pages.
class Password_View
{
public:
    virtual ~Password_View() = default;
    // Shows the password window; `warning` with the "do not show" box (no
    // password in the controller and the CheckPassword setting on).
    virtual void Show_Password_Window(bool warning) = 0;
    // PageControl_ViretoGAS and Button_Input enabled exactly while `access`; the caption refreshed.
    virtual void Apply_PSW_Lock(bool access) = 0;
    // The setting CheckPassword.
    virtual bool Check_Password_Setting() const { return false; }
};

// The lock of the main window by the controller's password.  The interpreter
// runs its actions (frame length 67, write '8', read '9', remember, check at
// connection); the password window sets, clears and checks through it.
class Password_Lock
{
public:
    Password_Lock(Password_Store* store, Password_View* view)
        : Store(store)
        , View(view)
    {
    }

    // The program's store and windows, once they exist.
    void Attach(Password_Store* store, Password_View* view)
    {
        Store = store;
        View = view;
    }

    // After every identification: controllers without the password check are open.
    void Set_Capability(bool available);
    // Action 83: the block of the '9' reply decides the lock.
    void Check_On_Connect(std::span<const uint8_t> block);
    // Action 82: remember the current password (nothing when there is none).
    void Save_To_Store();
    // The block the '8' frame carries.
    Password_Block Block_For_Writing() const { return Encode_Password_Block(PSW_Password, PSW_Info); }
    // A locked controller is never written to.
    bool Locked() const { return !PSW_Access; }

    // The window's operations.
    // Compares the typed text exactly; a right one opens the lock (and is remembered when asked).
    bool Check_Typed(const QByteArray& typed, bool remember);
    void Set_Password(const QByteArray& password, const Password_Info_Fields& fields);
    // No password; the information becomes the date alone, so that the block written never carries what was
    // built for another controller.
    void Clear_Password(const QByteArray& date);
    // The main window follows the access as it stands.
    void Apply();

    QByteArray PSW_Password;
    QByteArray PSW_Info;
    Password_Info_Fields Fields;
    bool PSW_Access = true;

private:
    Password_Store* Store;
    Password_View* View;
};
