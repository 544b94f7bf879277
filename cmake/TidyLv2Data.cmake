# Run as a script after JUCE has written the LV2 bundle's dsp.ttl (cmake -DTTL=... -P this file).
# JUCE writes the maintainer's home page and e-mail even when they are empty, and a host reads
# the empty "<>" as the file's own path: those lines go. The licence is stated instead.
file(READ "${TTL}" ttl)
string(REGEX REPLACE "\t\tfoaf:(homepage|mbox) <> ;\n" "" ttl "${ttl}")
if(NOT ttl MATCHES "doap:license")
  string(REGEX REPLACE "(\tdoap:name \"[^\"]*\" ;\n)" "\\1\tdoap:license <http://opensource.org/licenses/GPL-3.0> ;\n" ttl "${ttl}")
endif()
file(WRITE "${TTL}" "${ttl}")
