#include "schematic/ComponentPalette.hpp"

std::vector<PaletteCategory> componentPaletteCategories() {
    std::vector<PaletteCategory> categories = {
        {"Passives & Discretes",
         {"Resistor", "Potentiometer", "Capacitor", "Polarized Capacitor", "Inductor", "Transformer", "Crystal",
          "Crystal 4-Pin", "Oscillator", "Diode", "Schottky Diode", "Zener Diode", "TVS Diode", "Dual Diode Series",
          "LED", "Bridge Rectifier", "BJT NPN", "BJT PNP", "MOSFET NMOS", "MOSFET PMOS"}},
        {"Power & Regulators",
         {"LDO Regulator", "Buck Converter", "Charger TP4056", "Battery Protection DW01A", "Buck MP1584EN",
          "Boost MT3608", "Fuse", "Earth GND", "Test Point"}},
        {"Mechanical & Utilities", {"Mounting Hole", "Solder Jumper 2P", "Solder Jumper 3P", "Solder Pad"}},
        {"Sensors & Transducers",
         {"Sensor MPU6050", "Sensor BME280", "Sensor SHT3x", "Sensor VL53L0X", "Sensor BH1750", "Sensor DS18B20",
          "Addressable LED WS2812B"}},
        {"Motor Drivers & Actuators",
         {"Motor Driver A4988", "Motor Driver TB6612FNG", "Motor Driver TMC2209", "Motor Driver L298N"}},
        {"Audio & Sound", {"Audio Amp PAM8403", "Audio Amp MAX98357A", "Audio DAC PCM5102A"}},
        {"Wireless & RF Modules",
         {"Module ESP32-S3-WROOM-1", "Module ESP32-C3-WROOM-02", "Module SX1262 LoRa", "Module NEO-6M GPS"}},
        {"ICs & Microcontrollers",
         {"Op-Amp", "Quad Op-Amp (U1A)", "Comparator", "ADC 8-bit", "MCU ATmega328", "MCU STM32F103", "555 Timer",
          "Generic IC", "UART Transceiver", "SPI Flash EEPROM", "I2C Bus Buffer", "USB Controller",
          "CAN Transceiver"}},
        {"Displays & Indicators",
         {"I2C OLED Display", "Display Module", "7-Segment 1 Digit CC", "7-Segment 1 Digit CA",
          "7-Segment 2 Digit CC", "7-Segment 2 Digit CA", "7-Segment 3 Digit CC", "7-Segment 3 Digit CA",
          "7-Segment 4 Digit CC", "7-Segment 4 Digit CA"}},
        {"Connectors & Interfaces",
         {"Header 1x4", "Header 1x8", "Header 2x4", "Header 2x8", "USB Type-C Connector", "USB Type-C Connector 16P",
          "USB 3.0 Type-A Connector", "USB Type-A Connector", "USB Micro-B Connector", "USB Mini-B Connector",
          "HDMI-A Connector", "Micro-HDMI Connector", "SATA 22-Pin Connector", "SATA 7-Pin Connector",
          "FFC/FPC Connector", "M.2 Connector", "Mini-PCIe Connector", "RJ45 Ethernet", "DC Barrel Jack",
          "JST-XH Connector", "JST-PH Connector", "Terminal Block KF301", "Terminal Block KF128",
          "Molex Micro-Fit 3.0"}},
        {"Electromechanical & Switches",
         {"Push Button", "Push Button 4-Pin", "Tactile Switch", "Slide Switch SPDT", "Rotary Encoder",
          "Rotary Encoder Switch", "DIP Switch 2P", "DIP Switch 4P", "Relay SPDT", "Buzzer", "Piezo Buzzer"}},
        {"Sockets & Battery",
         {"IC Socket 8-Pin", "IC Socket 16-Pin", "IC Socket 28-Pin", "microSD Socket", "SIM Card Socket",
          "Battery Holder"}},
    };
    PaletteCategory headers{"Standard Pin Headers", {}};
    for (int rows = 1; rows <= 2; ++rows)
        for (int columns = 1; columns <= 20; ++columns)
            headers.entries.push_back("Header " + std::to_string(rows) + "x" + std::to_string(columns));
    categories.push_back(std::move(headers));
    return categories;
}

std::vector<std::string> componentPaletteItemNames() {
    std::vector<std::string> names;
    for (const PaletteCategory& category : componentPaletteCategories())
        names.insert(names.end(), category.entries.begin(), category.entries.end());
    return names;
}
