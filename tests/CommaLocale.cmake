# A locale whose decimal separator is ",", made into the build tree (localedef needs no rights
# there; scripts/setup installs the `locales` sources it reads), for the tests that prove files
# are written and read the same under it. Named to sort before the fragments that use it.
find_program(RV350_LOCALEDEF localedef REQUIRED)
set(RV350_TEST_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
add_custom_command(
  OUTPUT ${RV350_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RV350_TEST_LOCALE_DIR}
  # -c writes the locale even where the sources draw warnings (exit status 1); the numeric
  # part is all the tests need, so only a locale that was not written fails the build.
  COMMAND sh -c "'${RV350_LOCALEDEF}' -c -i de_DE -f UTF-8 '${RV350_TEST_LOCALE_DIR}/de_DE.UTF-8' || test -s '${RV350_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC'"
  COMMENT "Making the comma-decimal test locale" VERBATIM)
add_custom_target(rv350_comma_locale DEPENDS ${RV350_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC)

# The suite may switch to the comma locale through tests/CommaLocale.h.
function(rv350_use_comma_locale target)
  add_dependencies(${target} rv350_comma_locale)
  target_compile_definitions(${target} PRIVATE
    RV350_TEST_LOCALE_DIR="${RV350_TEST_LOCALE_DIR}")
endfunction()
