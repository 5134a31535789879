-- The host's sales schema: the entities (people and companies) behind customers and suppliers.

CREATE TABLE velor_ven.entidade (
  id_entidade numeric PRIMARY KEY,
  nome        varchar(60),
  ativa       integer NOT NULL DEFAULT 1
);

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_ven.entidade TO velor_user;
