cmake_minimum_required(VERSION 3.25)
# Every class-wide value of src/ (a static data member declared in a header) is held in an
# engine::ClassWide, which registers its own reset, so engine::resetClassWideState() puts each one
# back by construction. A plain `static T name;` would keep its value from one test to the next.
# SOURCE is the repository. Values that must not go back (a count of live objects) are listed
# below with the reason.
set(not_reset
  # Counts the requests alive right now; a reset would make it lie about the ones still running.
  "HttpRequest.h: static inline int inFlight_ = 0")

file(GLOB_RECURSE headers RELATIVE "${SOURCE}/src" "${SOURCE}/src/*.h")
set(problems)
foreach(header ${headers})
  file(READ "${SOURCE}/src/${header}" text)
  # Comments out, lines joined, template arguments out (they may hold parentheses, as
  # std::function's do).
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[\n\t ]+" " " text "${text}")
  set(previous "")
  while(NOT previous STREQUAL text)
    set(previous "${text}")
    string(REGEX REPLACE "<[^<>]*>" "@" text "${text}")
  endwhile()
  # One list element per statement (CMake lists split at ";", so statement ends become "$").
  string(REPLACE "$" "" text "${text}")
  string(REGEX REPLACE "[;{}]" "$;" statements "${text}")
  foreach(statement ${statements})
    string(REGEX REPLACE "^ +" "" declaration "${statement}")
    string(REGEX REPLACE "^(public|private|protected): *" "" declaration "${declaration}")
    # A data member: "static", a type, a name, maybe "= value", with no parameter list.
    if(NOT declaration MATCHES "^(inline )?static (inline )?[^()=$]+(=[^$]*)?[$]$")
      continue()
    endif()
    string(REGEX REPLACE " *[$]$" "" declaration "${declaration}")
    if(declaration MATCHES "^(inline )?static (inline )?(const|constexpr|thread_local const) "
       OR declaration MATCHES "^(inline )?static (inline )?(engine::)?ClassWide@ ")
      continue()
    endif()
    get_filename_component(file "${header}" NAME)
    if("${file}: ${declaration}" IN_LIST not_reset)
      continue()
    endif()
    list(APPEND problems "src/${header}: `${declaration}` is a class-wide value outside engine::ClassWide")
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
