# Applied to every target, the framework included, so that its objects and ours agree.
if(QUORVEL_SANITIZE)
    add_compile_options(-fsanitize=${QUORVEL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all -g)
    add_link_options(-fsanitize=${QUORVEL_SANITIZE})
endif()
