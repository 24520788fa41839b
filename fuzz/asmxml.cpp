// The assembly file reader on any bytes: a file either reads or is refused
// with a message; an assembly that was read is written and reads back the same.
#include "FuzzSupport.hpp"

#include "mechanical/AssemblyFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzing::writeInput("product.asmxml", data, size);
    AIAssembly::Assembly model;
    std::string message;
    if (!AIAssembly::readFile(path, model, message)) {
        if (message.empty()) fuzzing::fail("a refused assembly file gave no message");
        return 0;
    }
    const std::string file = (fuzzing::scratchFolder() / "sub" / "again.asmxml").string();
    for (const AIAssembly::BoardEntry& board : model.boards) {
        (void)AIAssembly::boardProjectFile(file, model, board);
        (void)AIAssembly::boardPcbFile(file, model, board);
    }
    (void)AIAssembly::newBoardId(model);
    const std::string again = (fuzzing::scratchFolder() / "again.asmxml").string();
    if (!AIAssembly::writeFile(again, model, message)) fuzzing::fail("an assembly that was read could not be written: " + message);
    AIAssembly::Assembly back;
    if (!AIAssembly::readFile(again, back, message))
        fuzzing::fail("an assembly written after a read cannot be read again: " + message);
    if (AIAssembly::fileText(back) != AIAssembly::fileText(model))
        fuzzing::fail("an assembly written and read back changed");
    return 0;
}
