#include "config/forms/car_file_class_operations.h"

Car_File_Operations::State Car_File_Class_Operations::Car_File_State() const
{
    const ::Car_File_State s = Car_File.CFG_Car_File_State();
    State state;
    state.Shown = s.Shown;
    state.Text_Key = s.Text_Key;
    switch (s.Colour) {
    case ::Car_File_State::Green:
        state.Label_Colour = State::Green;
        break;
    case ::Car_File_State::Red:
        state.Label_Colour = State::Red;
        break;
    case ::Car_File_State::Blue:
        state.Label_Colour = State::Blue;
        break;
    default:
        state.Label_Colour = State::None;
        break;
    }
    return state;
}

void Car_File_Class_Operations::New_Client()
{
    Car_File.CFG_Clear_Client_Data();
    // An empty car number leaves the current car file as the extension alone.
    QString empty;
    Car_File.Car_Number_Changed(empty);
}

Car_File_Operations::Outcome Car_File_Class_Operations::Outcome_Of(const Car_File_Result& result)
{
    Outcome outcome;
    outcome.Ok = result.Ok();
    outcome.Message_Key = result.Message_Key;
    outcome.Detail = result.Detail;
    outcome.Notice = result.Notice.isEmpty() ? QString() : result.Path + QStringLiteral(": ") + result.Notice;
    outcome.Path = result.Path;
    return outcome;
}

Car_File_Operations::Outcome Car_File_Class_Operations::Check_Load(const QString& path) const
{
    const Car_File_Result result = CFG_Check_Car_File(path);
    // A file gone since the dialog loads nothing and says nothing, as the load itself does.
    return result.Result == Car_File_Result::Not_Found ? Outcome {} : Outcome_Of(result);
}
