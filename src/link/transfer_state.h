#pragma once

// What the request-sequence interpreter, the reply dispatcher and the
// current-data reactions share about the exchange under way.  One instance per
// running program, owned by its context object beside the link state.
struct Transfer_State {
    // After the first identification the chain (or the connection program)
    // reads the whole controller; the error list is rebuilt on every reply meanwhile.
    bool Identification_In_Progress = false;
    // A write of the configuration, the map or the injector factors is running.
    bool Transmitting = false;
    // Parameter replies counted in the current chained write, and the count
    // that completes it (32 configuration, 24 calibration map).
    int Progress = 0;
    int Progress_Maximum = 32;
    // 2 configuration, 4 calibration map, 15 injector factors; set by the start of a write.
    int Transmission_Kind = 0;
    // The write a queued car-name write leads into: it becomes the kind when the name's request is taken, so a
    // write still running meanwhile cannot end it.
    int Name_Leads_Kind = 0;
    // The fitter answered the question before the save after a write (Yes, or another car file chosen): the next
    // current-data request of the chain writes the car name, where the controller keeps one, and saves the car file.
    bool Car_File_Save_Answered = false;
    // The range check of a received configuration changed a value: the chain
    // writes the configuration at the next current-data reply.
    bool Corrected_Mark = false;
    // A calibration-map write waits behind the configuration write.
    bool Map_After_Configuration = false;
    // The controller reported a save of its data (set by the current-data
    // reactions): one mark for the map test, one for the work-flags request.
    bool Save_Mark_Map = false;
    bool Save_Mark_Flags = false;
    // The controller did not report the save that ends an injection-type detection in time.
    bool Detection_Timed_Out = false;
    // The RPM settings are being written.
    bool RPM_Settings_Transfer = false;

    // The link went down.
    void Reset()
    {
        Identification_In_Progress = false;
        Transmitting = false;
        Progress = 0;
        // A write cut off by the link must not be resumed by a later car-name write.
        Transmission_Kind = 0;
        Name_Leads_Kind = 0;
        Map_After_Configuration = false;
        // The chain saves an answered file before it comes here; the name belongs to the controller that is gone.
        Car_File_Save_Answered = false;
    }
};
