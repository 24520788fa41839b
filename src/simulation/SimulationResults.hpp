#pragma once
// The outcome of one SPICE run, as every engine back-end returns it.
#include <complex>
#include <map>
#include <string>
#include <vector>

// Vector type numbers the engines report (other numbers are kept as given).
enum VectorKind : int {
    VectorKindOther = 0,
    VectorKindTime = 1,
    VectorKindFrequency = 2,
    VectorKindVoltage = 3,
    VectorKindCurrent = 4,
};

// One named result vector.
struct SimVector {
    std::string name;      // as the engine reports it: "time", v(node) or node, i(element)
    int kind = VectorKindOther;
    bool isComplex = false;
    std::vector<double> real;                  // filled when the vector is real
    std::vector<std::complex<double>> complex; // filled when it is complex
};

// One line of a run's engine log: 0 information, 1 warning, 2 error,
// 3 other text of the engine's error stream.
struct EngineMessage {
    int severity = 0;
    std::string text;
};

// A node value the engine printed as "v(node) = number".
struct PrintedValue {
    std::string name;
    double value = 0.0;
    std::string unit = "V";
};
using OperatingPointValue = PrintedValue;

// Analysis codes of a run.
enum AnalysisCode : int {
    AnalysisOperatingPoint = 0,
    AnalysisTransient = 1,
    AnalysisAc = 2,
    AnalysisDcSweep = 3,
    AnalysisUnspecified = 5,
};

// One run; created by a back-end and moved to its reader, never shared.
struct SimulationResults {
    bool succeeded = false;
    int analysis = AnalysisUnspecified;
    std::string errorMessage;                 // a full sentence on failure, empty on success
    std::map<std::string, SimVector> vectors; // keyed by the lower-cased vector name
    std::vector<EngineMessage> messages;      // in the order they were emitted
    std::vector<PrintedValue> printedValues;
    double elapsedSeconds = 0.0;

    // The vector stored under the key, or null.
    const SimVector* vector(const std::string& key) const {
        auto it = vectors.find(key);
        return it == vectors.end() ? nullptr : &it->second;
    }
};
