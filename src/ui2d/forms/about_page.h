#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QFormLayout;

// What the dealer boxes show.
struct About_Dealer {
    bool Firm_Box_Show = false;
    QString Firm_Box_Name;
    QString Firm_Address;
    QString Firm_Phone;
    QString Firm_eMail;
    QString Firm_Site;
    bool Tech_Box_Show = false;
    QString Tech_Box_Name;
};

// What the About page's buttons need of the program; an empty link does nothing.
struct About_Page_Links {
    // Opens a document with the desktop's viewer.
    std::function<void(const QString& path)> Open_Document;
    // The chooser seam: folder, filter and default suffix in, the chosen path out (empty: cancelled).
    std::function<QString(const QString& folder, const QString& filter, const QString& suffix)> Choose_File;
    // The connected controller's model name and the current language.
    std::function<QString()> Model_Name;
    std::function<QString()> Language;
    // A document that is not there, or cannot be shown, is reported through the message window.
    std::function<void(const QString& text)> Report;
    QString Language_Folder;
    QString Help_Folder;
};

// The wiring picture of a controller model: language folder + "/" + model + "_" + the first three letters of the
// language + ".jpg", then the same with "_Eng". Names with a folder part or ".." give no candidate.
QStringList Diagram_Candidates(const QString& language_folder, const QString& model, const QString& language);
// A name taken into a path as it stands: not empty, no separator, no "..".
bool Plain_Name(const QString& name);
// An image Qt can read or a PDF document, judged by the file's content.
bool Viewable_Document(const QString& path);

// The About page (TabSheet_About) of the main window.
class About_Page : public QWidget
{
    Q_OBJECT
public:
    explicit About_Page(QWidget* parent = nullptr);

    QGroupBox* GroupBox_About_Program;
    QLineEdit* Edit_About_Ver;
    QLineEdit* Edit_About_Date;
    QLineEdit* Edit_About_Work_Gas;
    QLineEdit* Edit_About_Work_Petrol;
    QPushButton* Button_About_Diagram;
    QPushButton* Button_About_Help;
    QPushButton* Button_HEX_Loader;
    QPushButton* Button_About_History;
    QGroupBox* GroupBox_About_HotKey;
    QGroupBox* GroupBox_About_Select_CLB_Point;
    QGroupBox* GroupBox_About_Technic;
    QLabel* Label_About_Technic_Email;
    QGroupBox* GroupBox_About_ViretoAddress;
    QLabel* Label_About_Firm;
    QLabel* Label_About_Address;
    QLabel* Label_About_Phone;
    QLabel* Label_About_eMail;
    QLabel* Label_About_Site;

    // Captions, hint texts and the hot-key lists by language key (English when a key has no text).
    void Apply_Texts(const std::function<QString(const QString& key, const QString& english)>& text);
    // The program box's caption: its text, two blanks and the connected controller's name in quotes.
    void Show_About_Program_Caption(const QString& caption, const QString& controller_name);
    void Show_Dealer(const About_Dealer& dealer);
    void Set_Links(About_Page_Links links) { Links = std::move(links); }

    // The wiring picture of the model in the language, else in English, else one the fitter chooses.
    void Button_About_DiagramClick();
    // A help document the fitter chooses in the help folder.
    void Button_About_HelpClick();

    // The four value fields never keep the focus: a click hands it back to the page.
    void Edit_About_VerClick();
    // The operating times are shown only while one of them is not 0.
    void Show_Work_Hours(bool visible);
    bool Work_Hours_Shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chooser in a folder; before_choice is reported first, none_there instead when the folder holds no file
    // of the suffix. A chosen file is opened only when it is a picture or a PDF document.
    void Open_Chosen(const QString& folder, const QString& filter, const QString& suffix, const QString& before_choice,
        const QString& none_there);

    QFormLayout* Program_Form = nullptr;
    About_Page_Links Links;
};
