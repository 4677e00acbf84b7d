# Hardened optimised builds, as Debian builds its packages: the hardening flags come from
# dpkg-buildflags (with every hardening feature on, bindnow included), and only those, so the build
# type keeps its own optimisation and debug flags. Off for the sanitizer and fuzz builds (the
# sanitizers bring their own checks, and _FORTIFY_SOURCE needs optimisation) and for Debug.

option(FORGEON_HARDEN "Hardening flags (from dpkg-buildflags) in optimised builds" ON)

# The flags a Debian package build would use where dpkg-buildflags is not installed.
set(forgeon_fallback_cppflags -D_FORTIFY_SOURCE=2)
set(forgeon_fallback_cxxflags -fstack-protector-strong -Wformat -Werror=format-security)
set(forgeon_fallback_ldflags -Wl,-z,relro -Wl,-z,now)

# forgeon_buildflags(OUT KIND FALLBACK...): dpkg-buildflags --get KIND, keeping only hardening flags.
function(forgeon_buildflags out kind)
  find_program(FORGEON_DPKG_BUILDFLAGS dpkg-buildflags)
  set(flags ${ARGN})
  if(FORGEON_DPKG_BUILDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${FORGEON_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(rc EQUAL 0)
      separate_arguments(got UNIX_COMMAND "${got}")
      list(FILTER got INCLUDE REGEX
           "^(-D_FORTIFY_SOURCE=.*|-fstack-protector.*|-fstack-clash-protection|-fcf-protection.*|-Wformat.*|-Werror=format-security|-Wl,-z,.*)$")
      set(flags ${got})
    endif()
  endif()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

string(TOLOWER "${CMAKE_BUILD_TYPE}" forgeon_build_type)
if(FORGEON_HARDEN AND NOT FORGEON_SANITIZE AND NOT FORGEON_FUZZ
   AND forgeon_build_type MATCHES "^(release|relwithdebinfo|minsizerel)$")
  forgeon_buildflags(cppflags CPPFLAGS ${forgeon_fallback_cppflags})
  forgeon_buildflags(cxxflags CXXFLAGS ${forgeon_fallback_cxxflags})
  forgeon_buildflags(ldflags LDFLAGS ${forgeon_fallback_ldflags})
  add_compile_options(${cppflags} ${cxxflags})
  add_link_options(${ldflags})
  # Position-independent executables, so address-space randomisation covers the programs too.
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  list(JOIN cppflags " " shown_cpp)
  list(JOIN cxxflags " " shown_cxx)
  list(JOIN ldflags " " shown_ld)
  message(STATUS "Hardening: ${shown_cpp} ${shown_cxx}; linking with ${shown_ld} -pie")
endif()
