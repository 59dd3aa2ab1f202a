#pragma once
// machine.cfg, the Creatures Evolution Engine's settings file: one setting per line, a quoted key followed
// by a value.

#include <map>
#include <string>

namespace CreatureConnection {

// Reads the file into `values` (cleared first). An empty path means MachineCfgPath(""). False, with
// `values` untouched, when no path results or the file cannot be opened.
bool ReadMachineCfg(std::map<std::string, std::string>& values, const std::string& path);
// The value of `key`, or empty when the file cannot be read or the key is absent (or empty).
std::string MachineCfgValue(const std::string& key, const std::string& path);
// folder + "/" + "machine.cfg". For an empty folder, the folder of the running engine: the first known game
// name whose shared memory names a process, else the first engine process; empty when none is found. The
// file's existence is not checked.
std::string MachineCfgPath(const std::string& folder);

// The folder of the engine that serves a CAOS port: the process that holds the port's listening socket,
// its current folder when that holds a machine.cfg, else its program's folder when that does (for an
// engine under Wine, the Windows program's: its current folder is whatever folder Wine was started in),
// else whichever of the two ReadProcessDetails gives. Empty when no process is found.
std::string EngineFolderServingPort(int port);

// The key/value pairs of one machine.cfg text, as ReadMachineCfg reads them (CR LF or LF line ends).
std::map<std::string, std::string> ParseMachineCfg(const std::string& text);

} // namespace CreatureConnection
