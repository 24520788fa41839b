#pragma once
// Analysis and engine settings of a schematic or simulation document, and the
// source that drives each supply net. The schematic file stores the analysis
// fields and the rails; the window's own members are kept in memory only.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SimRailSource {
    int32_t type = 0;  // 0 DC, 1 AC, 2 Sine, 3 Pulse, 4 PWL
    double dcValue = 5.0;
    double acMag = 1.0;
    double sineOff = 0.0;
    double sineAmp = 1.0;
    double sineFreq = 1000.0;
    double pulse_low = 0.0;
    double pulse_high = 5.0;
    double pulse_delay = 0.0;
    double pulse_rise = 1e-9;
    double pulse_fall = 1e-9;
    double pulse_width = 0.0005;
    double pulse_period = 0.001;
    std::string pwl_points = "0 0  1m 5";
    std::string raw_spec;  // when not empty it replaces what the other fields give
};

struct SimulationSettings {
    int32_t analysis = 1;  // 0 DC op, 1 transient, 2 AC, 3 DC sweep (4 noise)
    int32_t engine = 0;
    std::string output_file;
    double tran_stopTime = 0.005;
    double tran_stepTime = 1e-5;
    double tran_startTime = 0.0;
    bool tran_uic = false;
    int32_t ac_ptsDec = 100;
    double ac_startFreq = 1.0;
    double ac_stopFreq = 1000000.0;
    std::string dc_source = "V1";
    double dc_start = 0.0;
    double dc_stop = 5.0;
    double dc_step = 0.01;
    std::vector<std::string> voltage_probes;
    std::vector<std::string> current_probes;
    double reltol = 0.001;
    double abstol = 1e-12;
    double vntol = 1e-6;
    int32_t itl1 = 100;
    int32_t itl4 = 40;
    std::map<std::string, SimRailSource> power_rails;
    double temperature = std::numeric_limits<double>::quiet_NaN();  // NaN: not set

    // Kept by the simulation window; copied with the record, never stored in
    // the schematic file.
    int32_t windowSelectedPlot = 0;
    std::map<std::string, std::string> windowNodeAliases;
    std::map<std::string, uint32_t> windowTraceColors;
    std::map<std::string, double> windowTraceScales;
    std::string windowLastDeck;
    std::set<std::string> windowHiddenTraces;
};
